#pragma once

#include <QWidget>

class QAction;
class QLineEdit;

/// The search field of the header: a magnifying glass and a plain text field on a minor card.
/// Escape or the field's clear button empties it.
class SearchBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchBox)

public:
    static constexpr int width = 220;

    explicit SearchBox(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void recolor();

    QLineEdit *m_field;
    QAction *m_clear;
};
