/*
 * Works back from the executables of running processes to the app bundles that hold them. Both
 * public functions start from the same private scan, which cuts each path down to its bundle and
 * takes the identifier from that bundle's Info.plist. One then drops the process ids, the other
 * filters by identifier. Nothing is kept here between calls, so two calls in a row may describe
 * different sets of processes.
 */
#include "Discovery/RunningApps.h"

#include "Discovery/BackgroundActivity.h"
#include "System/PropertyList.h"

using namespace Qt::StringLiterals;

namespace {

// "<bundle>.app/Contents/MacOS/<executable>" → "<bundle>.app"; nothing for any other path.
std::optional<QString> bundleOfExecutable(const QString &executable)
{
    const QString suffix = u"/Contents/MacOS/"_s;
    const qsizetype slash = executable.lastIndexOf(u'/');
    // The part compared keeps its final slash: "/A.app/Contents/MacOS/tool" passes, while
    // "/A.app/Contents/MacOS/sub/tool" ends in "/sub/" and is turned down.
    if (slash < 0 || !QStringView(executable).left(slash + 1).endsWith(suffix))
        return std::nullopt;
    const QString bundle = executable.left(slash + 1 - suffix.size());
    const QStringView name = QStringView(bundle).mid(bundle.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.mid(dot + 1) != u"app")
        return std::nullopt;
    return bundle;
}

// One process table read gives every bundle with a running executable; each bundle's
// Info.plist is read once.
QHash<qint64, QString> runningBundleIDsByProcess()
{
    // An empty optional is stored too, so a bundle without a usable identifier is not read again
    // for its next process.
    QHash<QString, std::optional<QString>> idOfBundle;
    QHash<qint64, QString> ids;
    const QHash<qint64, QString> executables = BackgroundActivity::runningExecutables();
    for (auto it = executables.cbegin(); it != executables.cend(); ++it) {
        const auto bundle = bundleOfExecutable(it.value());
        if (!bundle)
            continue;
        auto known = idOfBundle.constFind(*bundle);
        if (known == idOfBundle.cend()) {
            std::optional<QString> id;
            if (const auto info = PropertyList::dictionaryFromFile(*bundle + u"/Contents/Info.plist"_s))
                id = info->root().nonEmptyString(u"CFBundleIdentifier"_s);
            known = idOfBundle.insert(*bundle, id);
        }
        if (*known)
            ids.insert(it.key(), **known);
    }
    return ids;
}

} // namespace

QSet<QString> runningBundleIDs()
{
    const QHash<qint64, QString> ids = runningBundleIDsByProcess();
    // Several processes of one application collapse into one entry here.
    return QSet<QString>(ids.cbegin(), ids.cend());
}

QList<qint64> processesOf(const QString &bundleID)
{
    const QHash<qint64, QString> ids = runningBundleIDsByProcess();
    QList<qint64> processes;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        if (it.value() == bundleID)
            processes.append(it.key());
    }
    return processes;
}
