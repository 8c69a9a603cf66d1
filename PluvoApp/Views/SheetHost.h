#pragma once

#include <QDialog>
#include <QPointer>

class SheetDimmer;

/// A sheet over the main window: a window-modal dialog as large as the one view it shows (a
/// `SheetView`, which draws the background and binds Escape and Return to its buttons). Closing
/// it by other means emits `dismissed()`; the owner decides what that means. Every sheet opens
/// with the focus on its default button and, once closed, gives the focus back to the control
/// that had it when the sheet opened. While any sheet of a window is up, that window is dimmed.
class SheetHost final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetHost)

public:
    explicit SheetHost(QWidget *parent);

    /// Replaces the content; the sheet takes ownership.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// Shows or hides the sheet without emitting `dismissed()`. The owner shows again whatever it
    /// hid for the sheet before it hides the sheet, so that the focus can go back there.
    void present(bool shown);

    /// Whether some sheet of `owner` is up.
    static bool anyUp(const QWidget &owner);

Q_SIGNALS:
    void dismissed();
    /// The sheet is gone, whichever way it closed, and the focus is back with the control that
    /// opened it where there was one.
    void closed();

public Q_SLOTS:
    void reject() override;

private:
    void focusDefaultButton();
    void returnToWindow();
    void dimOwner();

    QWidget *m_content = nullptr;
    QPointer<QWidget> m_opener;
    SheetDimmer *m_dimmer = nullptr;
};
