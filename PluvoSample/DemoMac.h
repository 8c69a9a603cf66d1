#pragma once

#include "SampleMac.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

/// A generated sample Mac in a temporary folder for trying the window: the usual generated
/// apps, a few last used years ago, a few running as real processes so that "Running" and
/// quitting can be tried, and one app's launch agent running, so that removing it stops it. Everything, processes
/// included, goes away with the object.
class DemoMac final
{
public:
    /// Writes the icon of the app named `appName` as an ".icns" file at `path`; false when it could
    /// not. The sample builder has no way to draw, so the window's side hands one in.
    using IconWriter = std::function<bool(const QString &path, const QString &appName)>;

    /// With `writeIcon`, every generated app names an icon file and gets one drawn by it.
    explicit DemoMac(const IconWriter &writeIcon = {});
    ~DemoMac();
    DemoMac(const DemoMac &) = delete;
    DemoMac &operator=(const DemoMac &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    const SampleMac &mac() const { return *m_mac; }
    /// The bundle paths of the generated apps in the application folders.
    QStringList bundles() const { return m_bundles; }
    /// The bundle paths of the apps started as processes.
    QStringList runningApps() const { return m_runningApps; }
    /// The bundle path of the app whose launch agent runs; empty when it could not be started.
    QString agentApp() const { return m_agentApp; }

private:
    void writeIcons(const IconWriter &writeIcon);
    void backdate(const QStringList &bundles);
    void launch(const QStringList &bundles);
    void startAgent();
    /// Starts a long sleeper written at `executable`, ended with the demo.
    bool start(const QString &executable);

    QTemporaryDir m_folder;
    std::unique_ptr<SampleMac> m_mac;
    QStringList m_bundles;
    QStringList m_runningApps;
    QString m_agentApp;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
