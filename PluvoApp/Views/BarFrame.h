#pragma once

#include <QWidget>

class QHBoxLayout;

/// The bar along the bottom of a screen that holds its actions: the card fill, a divider over its
/// top edge, and one row of items padded and spaced as the main window's bottom bar.
class BarFrame : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarFrame)

public:
    static constexpr int paddingX = 18;
    static constexpr int paddingY = 12;
    static constexpr int spacing = 14;

    explicit BarFrame(QWidget *parent = nullptr);

    QHBoxLayout *row() const { return m_row; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
};
