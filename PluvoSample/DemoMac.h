#pragma once

#include "SampleMac.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

/// A generated sample Mac in a temporary folder for trying the window: the usual generated
/// apps, a few last used years ago, and a few running as real processes so that "Running" and
/// quitting can be tried. Everything, processes included, goes away with the object.
class DemoMac final
{
public:
    DemoMac();
    ~DemoMac();
    DemoMac(const DemoMac &) = delete;
    DemoMac &operator=(const DemoMac &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    const SampleMac &mac() const { return *m_mac; }
    /// The bundle paths of the apps started as processes.
    QStringList runningApps() const { return m_runningApps; }

private:
    void backdate(const QStringList &bundles);
    void launch(const QStringList &bundles);

    QTemporaryDir m_folder;
    std::unique_ptr<SampleMac> m_mac;
    QStringList m_runningApps;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
