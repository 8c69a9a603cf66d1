/*
 * Installs the bundle when it runs from a disk image, and clears away the installer once it runs
 * from an installed place. runAtLaunch chooses between the two: installAndRelaunch ends running
 * copies, moves an older bundle to the Trash, copies this one and starts it, in that order, while
 * cleanUp detaches the images on a worker thread and then asks about each image file. Tools,
 * alerts, trashing and logging are reached through the Services handed from step to step, and the
 * steps share no other state. Failures end in the log, an alert or both rather than in a return
 * value of the entry points.
 */
#include "Platform/InstallCleanup.h"

#include "Install/InstallerLeftovers.h"
#include "Install/UpdatePolicy.h"
#include "Language/Lang.h"
#include "Platform/DirectTrasher.h"
#include "Platform/OwnProcessEnding.h"
#include "Platform/ProcessRunner.h"
#include "Platform/Syslog.h"
#include "System/NoFollowPath.h"
#include "System/PropertyList.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>
#include <thread>

using namespace Qt::StringLiterals;

namespace InstallCleanup {

namespace {

namespace Config {
const QString hdiutil = u"/usr/bin/hdiutil"_s;
const QString open = u"/usr/bin/open"_s;
const QString executableFolder = u"/Contents/MacOS"_s;
// Six attempts have five pauses between them, so with the default ejectPause of 1000 ms a stubborn
// volume costs about 5 s of waiting.
constexpr int ejectAttempts = 6;
// With the default quitPause of 500 ms this bounds the wait for other copies to about 3 s.
constexpr int quitWaits = 6;
} // namespace Config

// Goes through Qt's own file name encoding, so that std::filesystem and the QFileInfo checks name
// the same file when the path holds non-ASCII characters.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString reason(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

std::optional<QString> bundleIdentifier(const QString &bundle)
{
    const auto info = PropertyList::dictionaryFromFile(bundle + u"/Contents/Info.plist"_s);
    return info ? info->root().nonEmptyString(u"CFBundleIdentifier"_s) : std::nullopt;
}

// Gives no result: when a copy still runs after the last wait, the installation goes on
// regardless. Without an identifier of our own there is nothing to compare with, so nothing is
// ended.
void quitOtherCopies(const QString &bundlePath, const Services &services)
{
    const auto id = bundleIdentifier(bundlePath);
    if (!id)
        return;
    // The process table stands in for the workspace's running applications, which are the
    // session's own: another user's copy is theirs to quit.
    // Each bundle's Info.plist is read once, however many times the table is walked.
    QHash<QString, bool> isCopyBundle;
    // Captures the identifier and the cache by reference, so this choice must not be kept beyond
    // the function.
    const ProcessEnding::Choice isCopy = [&id, &isCopyBundle](const ProcessEnding::Process &process) {
        const auto bundle = mainBundle(process.executable);
        if (!bundle)
            return false;
        const auto known = isCopyBundle.constFind(*bundle);
        if (known != isCopyBundle.cend())
            return *known;
        // A bundle whose identifier cannot be read compares unequal and is remembered as false, so
        // it is neither ended nor read again.
        return isCopyBundle[*bundle] = bundleIdentifier(*bundle) == *id;
    };
    if (OwnProcessEnding::endNow(isCopy).isEmpty())
        return;
    // Looks before each pause, so copies that have already gone cost no waiting.
    for (int wait = 0; wait < Config::quitWaits; ++wait) {
        if (!OwnProcessEnding::anyRuns(isCopy))
            return;
        std::this_thread::sleep_for(services.quitPause);
    }
}

void showInstallFailure(const QString &detail, const Services &services)
{
    services.alerts->show({
        .style = Alert::Style::warning,
        .message = L(u"자동으로 설치하지 못했습니다"_s, u"Could not install automatically"_s),
        .informative
        = L(u"Trellow Pluvo 아이콘을 응용 프로그램 폴더로 직접 끌어다 놓은 뒤, 거기서 열어 주세요. ("_s,
              u"Drag the Trellow Pluvo icon onto the Applications folder yourself, then open it from there. ("_s)
            + detail + u')',
        .buttons = {L(u"확인"_s, u"OK"_s)},
    });
}

// The copy is made in a private folder beside the destination and renamed into place at the
// end, so a failed copy never leaves half a bundle where the user looks for the application.
std::optional<QString> copyBundle(const QString &source, const QString &destination)
{
    // Lying beside the destination also keeps both on one file system, which the rename needs.
    // QTemporaryDir removes the folder and whatever a failed copy left in it when this function
    // returns.
    QTemporaryDir staging(QFileInfo(destination).absolutePath() + u"/.pluvo-install-XXXXXX"_s);
    if (!staging.isValid())
        return staging.errorString();
    // The staged bundle already has its final name: for "/Applications/A.app" it is
    // "/Applications/.pluvo-install-XXXXXX/A.app", with the X's replaced by random characters.
    const auto staged = fsPath(staging.filePath(QFileInfo(destination).fileName()));
    std::error_code error;
    // Links inside the bundle are copied as links; following them would duplicate their targets
    // and change the bundle's structure.
    std::filesystem::copy(fsPath(source), staged,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
    // A folder cannot be renamed over one that has contents, so the caller must have moved an
    // older copy away first. A failure here lands in the same error as a failed copy.
    if (!error)
        std::filesystem::rename(staged, fsPath(destination), error);
    if (error)
        return reason(error);
    return std::nullopt;
}

// Without "/usr/bin/open" (as on Linux) the copy's own executable is started instead; a
// successful start stands for open's exit status 0.
void relaunch(const QString &destination, const Services &services)
{
    const QString open = services.root.path(Config::open);
    if (!QFileInfo(open).isExecutable()) {
        const QString executable
            = destination + Config::executableFolder + u'/' + QFileInfo(services.executablePath).fileName();
        if (const auto error = services.runner->startDetached(executable, services.arguments)) {
            services.log->write(LogFormat::couldNotReopen, {destination, *error});
            showInstallFailure(*error, services);
        }
        return;
    }
    // "-n" asks for a new instance. This process is still running from the same application, and
    // without the flag open could bring it forward instead of starting the copy.
    const ProcessRunning::Run run = services.runner->run(open, {u"-n"_s, destination});
    if (!run.started) {
        services.log->write(LogFormat::couldNotReopen, {destination, run.error});
        showInstallFailure(run.error, services);
    } else if (run.exitStatus != 0) {
        showInstallFailure(u"open exit "_s + QString::number(run.exitStatus), services);
    }
}

// When the tool cannot be started, as where it does not exist, the result is empty and the search
// for mounts gets no data to work on.
QByteArray hdiutilInfo(const Services &services)
{
    const ProcessRunning::Run run = services.runner->run(services.root.path(Config::hdiutil), {u"info"_s, u"-plist"_s});
    if (!run.started) {
        services.log->write(LogFormat::hdiutilDidNotStart, {run.error});
        return {};
    }
    return run.output;
}

// The disk-image tool's own detach stands in for the workspace's unmount-and-eject.
bool eject(const QString &mountPoint, const Services &services)
{
    // A volume may be busy for a moment, hence the retries; a tool that did not start counts as a
    // failed attempt too. The pauses block the calling thread, which is why cleanUp runs this on a
    // worker.
    for (int attempt = 1; attempt <= Config::ejectAttempts; ++attempt) {
        const ProcessRunning::Run run
            = services.runner->run(services.root.path(Config::hdiutil), {u"detach"_s, mountPoint});
        if (run.started && run.exitStatus == 0)
            return true;
        if (attempt < Config::ejectAttempts)
            std::this_thread::sleep_for(services.ejectPause);
    }
    return false;
}

// Runs off the GUI thread, so it shows no alert and only returns the image paths to ask about. An
// image becomes a candidate only after a volume of it was detached.
QStringList ejectInstallers(const QString &appName, const Services &services)
{
    const auto exists = [](const QString &path) { return QFileInfo::exists(path); };
    const QList<InstallerLeftovers::Mount> mounts
        = InstallerLeftovers::mounts(hdiutilInfo(services), appName, exists, services.root);
    QStringList candidates;
    for (const InstallerLeftovers::Mount &mount : mounts) {
        if (!eject(mount.mountPoint, services)) {
            services.log->write(LogFormat::couldNotEject, {mount.mountPoint});
            continue;
        }
        // An image with several volumes is offered once.
        if (InstallerLeftovers::isTrashable(mount.imagePath, services.home) && QFileInfo::exists(mount.imagePath)
            && !candidates.contains(mount.imagePath))
            candidates.append(mount.imagePath);
    }
    return candidates;
}

bool askToTrash(const QString &imagePath, const Services &services)
{
    const QString name = QFileInfo(imagePath).fileName();
    const int chosen = services.alerts->show({
        .message = L(u"설치가 끝났습니다"_s, u"Installation complete"_s),
        .informative = L(u"다운로드한 "_s + name + u"는 이제 필요 없습니다. 휴지통으로 옮길까요?"_s,
            u"You no longer need the downloaded "_s + name + u". Move it to the Trash?"_s),
        .buttons = {L(u"휴지통으로"_s, u"Move to Trash"_s), L(u"그대로 두기"_s, u"Keep it"_s)},
    });
    // The answer is the position in the button list above, so "Move to Trash" must stay first; any
    // other value keeps the file.
    return chosen == 0;
}

void reportTrashFailure(const QString &imagePath, const QString &why, const Services &services)
{
    services.log->write(LogFormat::couldNotTrash, {imagePath, why});
    services.alerts->show({
        .style = Alert::Style::warning,
        .message = L(u"휴지통으로 옮기지 못했습니다"_s, u"Could not move it to the Trash"_s),
        .informative = why,
    });
}

// The trasher moves items pinned to the folder they were approved in; an installer's own copy or
// image is approved as it is now.
QCoro::Task<TrashOutcome> trashOne(QString path, std::shared_ptr<const Trashing> trasher)
{
    // Only the parent folder is resolved through links. The item keeps its own path, so a link is
    // handled as the link and not as its target.
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const std::optional<TrashItem> item = NoFollowPath::pin(path, folder);
    if (!item)
        co_return TrashOutcome::failed(L(u"폴더를 열 수 없습니다: "_s, u"Could not open the folder "_s) + folder);
    const QList<TrashItem> items {*item};
    const QMap<QString, TrashOutcome> outcomes = co_await trasher->trash(items);
    // A path absent from the outcomes becomes a failure, so callers cannot mistake a missing
    // answer for success.
    co_return outcomes.value(path, TrashOutcome::failed(L(u"결과를 알 수 없습니다"_s, u"The outcome is unknown"_s)));
}

} // namespace

// Cuts the 15 characters of "/Contents/MacOS" off the executable's folder:
// "/Applications/A.app/Contents/MacOS/A" gives "/Applications/A.app". A program nested deeper in
// the bundle gives nothing.
std::optional<QString> mainBundle(const QString &executable)
{
    const QString folder = QFileInfo(executable).absolutePath();
    if (!folder.endsWith(Config::executableFolder))
        return std::nullopt;
    const QString bundle = folder.chopped(Config::executableFolder.size());
    const QString name = QFileInfo(bundle).fileName();
    // The size check refuses a folder called just ".app", which has no name before the suffix.
    if (name.size() <= 4 || !name.endsWith(u".app"))
        return std::nullopt;
    return bundle;
}

// Needs the QCoreApplication to exist already. The first argument is dropped because it is the
// program's name, which startDetached receives separately.
Services launchServices(const SystemRoot &root, const QString &home, std::shared_ptr<Alerting> alerts)
{
    return {
        .root = root,
        .home = QDir::cleanPath(home),
        .executablePath = QCoreApplication::applicationFilePath(),
        .arguments = QCoreApplication::arguments().mid(1),
        .runner = std::make_shared<const ProcessRunner>(),
        .trasher = std::make_shared<const DirectTrasher>(FreedesktopTrash::homeTrashOf(home)),
        .alerts = std::move(alerts),
        .log = std::make_shared<const Syslog>(),
    };
}

bool runAtLaunch(const Services &services)
{
    const auto bundle = mainBundle(services.executablePath);
    if (!bundle)
        return true;
    if (InstallerLeftovers::isOnDiskImage(*bundle, services.root)) {
        installAndRelaunch(*bundle, services);
        return false;
    }
    // The task is not awaited: the coroutine starts at once and continues from the event loop
    // after its first suspension, so the launch is not held up.
    if (UpdatePolicy::isInstalled(*bundle, services.home, services.root))
        cleanUp(QFileInfo(*bundle).fileName(), services);
    return true;
}

QString applicationsFolder(const Services &services)
{
    const QString shared = services.root.path(u"/Applications"_s);
    if (QFileInfo(shared).isWritable())
        return shared;
    const QString own = services.home + u"/Applications"_s;
    std::error_code error;
    std::filesystem::create_directories(fsPath(own), error);
    // A failure is only logged here. The path is still returned, and copyBundle then fails on it
    // and supplies the reason shown to the user.
    if (error)
        services.log->write(LogFormat::couldNotCreate, {own, reason(error)});
    return own;
}

// Runs to the end before returning; waitFor spins a local event loop while the older copy is being
// moved.
void installAndRelaunch(const QString &bundlePath, const Services &services)
{
    const QString destination = applicationsFolder(services) + u'/' + QFileInfo(bundlePath).fileName();
    quitOtherCopies(bundlePath, services);

    std::optional<QString> failure;
    const QFileInfo existing(destination);
    // exists() follows links and is false for a dangling one, which would still block the rename,
    // so links are tested separately.
    if (existing.exists() || existing.isSymLink()) {
        // An older copy is replaced by moving it to the Trash, never by deleting it.
        const TrashOutcome outcome = QCoro::waitFor(trashOne(destination, services.trasher));
        if (outcome.kind == TrashOutcome::Case::failed)
            failure = outcome.reason;
    }
    // Copies only once the destination is clear; if the older copy could not be moved, it stays
    // and its reason is reported below.
    if (!failure)
        failure = copyBundle(bundlePath, destination);
    if (failure) {
        services.log->write(LogFormat::couldNotCopy, {destination, *failure});
        showInstallFailure(*failure, services);
        return;
    }
    relaunch(destination, services);
}

// Parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> cleanUp(QString appName, Services services)
{
    const auto ejecting = [appName, services] { return ejectInstallers(appName, services); };
    // The await resumes on the thread that called cleanUp, so the alerts below appear there and
    // not on the worker.
    const QStringList candidates = co_await QtConcurrent::run(ejecting);
    for (const QString &imagePath : candidates) {
        if (!askToTrash(imagePath, services))
            continue;
        const TrashOutcome outcome = co_await trashOne(imagePath, services.trasher);
        if (outcome.kind == TrashOutcome::Case::failed)
            reportTrashFailure(imagePath, outcome.reason, services);
    }
}

} // namespace InstallCleanup
