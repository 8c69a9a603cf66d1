#pragma once

#include "Platform/Alerting.h"
#include "Platform/InstallLogging.h"
#include "Platform/ProcessRunning.h"
#include "Removal/Trashing.h"
#include "System/SystemRoot.h"

#include <QCoroTask>
#include <QStringList>

#include <chrono>
#include <memory>

/// The install steps that touch the system: at launch from a disk image, copy the bundle into an
/// Applications folder and start the copy; at launch from an Applications folder, eject the
/// installer images in the background and offer to move the downloaded image to the Trash.
namespace InstallCleanup {

/// Where the steps run and the services they use; tests replace the seams.
struct Services {
    SystemRoot root = SystemRoot();
    QString home;
    QString executablePath; ///< the running program; its bundle, if any, is the main bundle
    QStringList arguments; ///< this launch's arguments, handed on when the copy is started directly
    std::shared_ptr<const ProcessRunning> runner;
    std::shared_ptr<const Trashing> trasher;
    std::shared_ptr<Alerting> alerts;
    std::shared_ptr<const InstallLogging> log;
    std::chrono::milliseconds ejectPause {1000};
    std::chrono::milliseconds quitPause {500};
};

/// The fixed lines of the system log, "%s" standing for the path and the reason.
namespace LogFormat {
inline constexpr const char *couldNotCreate = "Install: could not create %s: %s";
inline constexpr const char *couldNotCopy = "Install: could not copy to %s: %s";
inline constexpr const char *couldNotReopen = "Install: could not reopen from %s: %s";
inline constexpr const char *couldNotEject = "Install cleanup: could not eject %s";
inline constexpr const char *hdiutilDidNotStart = "Install cleanup: hdiutil did not start: %s";
inline constexpr const char *couldNotTrash = "Install cleanup: could not move %s to the Trash: %s";
} // namespace LogFormat

/// The ".app" folder that holds `executable` directly in its "Contents/MacOS"; nothing for a
/// program that is not inside a bundle.
std::optional<QString> mainBundle(const QString &executable);

/// The services of this process: its own executable and arguments, the real tools, the direct
/// trasher and the system log.
Services launchServices(const SystemRoot &root, const QString &home, std::shared_ptr<Alerting> alerts);

/// Call once at launch, after the language is set and before any window exists. True when the
/// launch goes on; false when this process must quit at once with exit status 0 (it installed and
/// started a copy, or told the user that it could not).
bool runAtLaunch(const Services &services);
inline bool runAtLaunch(const SystemRoot &root, const QString &home, std::shared_ptr<Alerting> alerts)
{
    return runAtLaunch(launchServices(root, home, std::move(alerts)));
}

/// "/Applications" when it is writable, else the home folder's "Applications", created if needed.
QString applicationsFolder(const Services &services);

/// Replaces any older copy in the Applications folder by this bundle and starts the new copy; on
/// failure logs and shows the install failure.
void installAndRelaunch(const QString &bundlePath, const Services &services);

/// Ejects the attached images that carry `appName`, then, on the GUI thread, offers each
/// downloaded image file for the Trash.
QCoro::Task<> cleanUp(QString appName, Services services);

} // namespace InstallCleanup
