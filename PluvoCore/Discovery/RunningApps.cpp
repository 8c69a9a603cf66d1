/*
 * Finds running applications by walking from a process's executable path to its enclosing bundle
 * and then to the identifier in Info.plist. A process counts only if it lies under one of the
 * given places and belongs to the current user. runningBundleIDs() and processesOf() share one
 * scan of the process table, whereas isProcessOf() applies the same tests to a single process,
 * read afresh.
 */
#include "Discovery/RunningApps.h"

#include "Discovery/BackgroundActivity.h"
#include "System/PropertyList.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// The "Uid:" line comes early in /proc/<pid>/status; the whole file is a few kilobytes.
constexpr qint64 statusLimit = 16 * 1024;
constexpr size_t pathBufferSize = 4096;
} // namespace Config

// "<bundle>.app/Contents/MacOS/<executable>" → "<bundle>.app"; nothing for any other path.
std::optional<QString> bundleOfExecutable(const QString &executable)
{
    // For "/Applications/Foo.app/Contents/MacOS/Foo" the last slash is at 36 and the suffix has 16
    // characters, so left(36 + 1 - 16) keeps the 21 of "/Applications/Foo.app". An executable in a
    // deeper folder fails the suffix test.
    const QString suffix = u"/Contents/MacOS/"_s;
    const qsizetype slash = executable.lastIndexOf(u'/');
    if (slash < 0 || !QStringView(executable).left(slash + 1).endsWith(suffix))
        return std::nullopt;
    const QString bundle = executable.left(slash + 1 - suffix.size());
    const QStringView name = QStringView(bundle).mid(bundle.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.mid(dot + 1) != u"app")
        return std::nullopt;
    return bundle;
}

// "/" needs its own case because adding a slash would give "//", which ordinary absolute paths
// don't start with. An empty list of places matches nothing.
bool liesUnder(const QString &path, const QStringList &places)
{
    return std::any_of(places.cbegin(), places.cend(),
        [&path](const QString &place) { return place == u"/" || path.startsWith(place + u'/'); });
}

// The real and the effective user of the process, from the "Uid:" line of its status, must both
// be the current user: a process merely started by someone else with our rights is not ours.
bool runsAsCurrentUser(qint64 process)
{
    QFile status(u"/proc/"_s + QString::number(process) + u"/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.read(Config::statusLimit);
    const QByteArray me = QByteArray::number(::getuid());
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // "Uid:" is followed by tab-separated numbers, real user first and effective second;
        // simplified() turns the tabs into single spaces so that split() yields clean fields.
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        return ids.size() >= 2 && ids.at(0) == me && ids.at(1) == me;
    }
    return false;
}

std::optional<QString> bundleIDOf(const QString &bundle)
{
    if (const auto info = PropertyList::dictionaryFromFile(bundle + u"/Contents/Info.plist"_s))
        return info->root().nonEmptyString(u"CFBundleIdentifier"_s);
    return std::nullopt;
}

// One process table read gives every bundle with a running executable; each bundle's
// Info.plist is read once.
QHash<qint64, QString> runningBundleIDsByProcess(const QStringList &places)
{
    QHash<QString, std::optional<QString>> idOfBundle;
    QHash<qint64, QString> ids;
    const QHash<qint64, QString> executables = BackgroundActivity::runningExecutables();
    for (auto it = executables.cbegin(); it != executables.cend(); ++it) {
        // The path tests come first because they need no file access; the status file is opened
        // only for processes that already look like applications.
        if (!liesUnder(it.value(), places))
            continue;
        const auto bundle = bundleOfExecutable(it.value());
        if (!bundle || !runsAsCurrentUser(it.key()))
            continue;
        auto known = idOfBundle.constFind(*bundle);
        // A bundle without a readable identifier is remembered too, as an empty optional, so its
        // other processes don't trigger another read.
        if (known == idOfBundle.cend())
            known = idOfBundle.insert(*bundle, bundleIDOf(*bundle));
        if (*known)
            ids.insert(it.key(), **known);
    }
    return ids;
}

} // namespace

QSet<QString> runningBundleIDs(const QStringList &places)
{
    const QHash<qint64, QString> ids = runningBundleIDsByProcess(places);
    // Several processes of one application collapse into a single identifier here.
    return QSet<QString>(ids.cbegin(), ids.cend());
}

QList<qint64> processesOf(const QString &bundleID, const QStringList &places)
{
    const QHash<qint64, QString> ids = runningBundleIDsByProcess(places);
    QList<qint64> processes;
    // The ids come out in hash order, so callers can't rely on the oldest or lowest being first.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        if (it.value() == bundleID)
            processes.append(it.key());
    }
    return processes;
}

bool isProcessOf(qint64 process, const QString &bundleID, const QStringList &places)
{
    std::array<char, Config::pathBufferSize> buffer {};
    const QByteArray link = "/proc/" + QByteArray::number(process) + "/exe";
    const ssize_t length = ::readlink(link.constData(), buffer.data(), buffer.size());
    // A result that fills the buffer may have been cut short, and a shortened path could name the
    // wrong executable, so it counts as no match.
    if (length <= 0 || size_t(length) >= buffer.size())
        return false;
    const QString executable = QString::fromUtf8(buffer.data(), length);
    if (!liesUnder(executable, places))
        return false;
    const std::optional<QString> bundle = bundleOfExecutable(executable);
    // The identifier is read again on each call because process ids are reused: an id listed
    // earlier may now belong to another program. A missing identifier compares unequal to any
    // string, even an empty one.
    return bundle && runsAsCurrentUser(process) && bundleIDOf(*bundle) == bundleID;
}
