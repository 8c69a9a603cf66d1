#pragma once

#include "Views/SheetView.h"

#include <QUrl>

class UxButton;
class UxLabel;

/// The sheet that explains why Full Disk Access helps and where to turn it on. "Later" (Escape)
/// and "Open Settings" (Return) only report the choice; "Open Settings" also opens the Full Disk
/// Access page of System Settings, and the sheet stays up until the window closes it.
class AccessView final : public SheetView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessView)

public:
    explicit AccessView(QWidget *parent = nullptr);

    /// The link to the Full Disk Access page of System Settings.
    static QUrl settingsUrl();

    UxLabel *title() const { return m_title; }
    UxButton *laterButton() const { return m_later; }
    UxButton *openSettingsButton() const { return m_openSettings; }

Q_SIGNALS:
    void later();
    /// Emitted after the settings page was asked to open, whether or not anything could open it.
    void openSettings();

private:
    UxLabel *m_title;
    UxButton *m_later;
    UxButton *m_openSettings;
};
