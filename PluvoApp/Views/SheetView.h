#pragma once

#include <QWidget>

class QVBoxLayout;
class UxButton;

/// The common frame of the window's sheets: a column of fixed width on the window background,
/// padded on every side, ending in a row of two buttons at the right edge. The cancel button
/// answers Escape and the accept button, the default one, answers Return.
class SheetView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetView)

public:
    QSize sizeHint() const override;

protected:
    SheetView(int width, QWidget *parent);

    QVBoxLayout *stack() const { return m_stack; }
    void addButtonRow(UxButton *cancel, UxButton *accept);
    // Adds a list of items that scrolls once it is taller than maximumHeight, on the sheet's own
    // background.
    void addScrollingList(QWidget *list, int maximumHeight, const QString &accessibleName);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_stack;
};
