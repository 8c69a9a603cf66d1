#pragma once

#include <QDialog>

/// A sheet over the main window: a window-modal dialog on the window background that shows one
/// content view. Escape or closing it emits `dismissed()`; the owner decides what that means.
class SheetHost final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetHost)

public:
    explicit SheetHost(QWidget *parent);

    /// Replaces the content; the sheet takes ownership.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// Shows or hides the sheet without emitting `dismissed()`.
    void present(bool shown);

Q_SIGNALS:
    void dismissed();

public Q_SLOTS:
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content = nullptr;
};
