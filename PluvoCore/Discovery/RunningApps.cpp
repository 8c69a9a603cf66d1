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
    if (slash < 0 || !QStringView(executable).left(slash + 1).endsWith(suffix))
        return std::nullopt;
    const QString bundle = executable.left(slash + 1 - suffix.size());
    const QStringView name = QStringView(bundle).mid(bundle.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.mid(dot + 1) != u"app")
        return std::nullopt;
    return bundle;
}

} // namespace

QSet<QString> runningBundleIDs()
{
    QSet<QString> ids;
    for (const QString &path : BackgroundActivity::runningExecutablePaths()) {
        const auto bundle = bundleOfExecutable(path);
        if (!bundle)
            continue;
        const auto info = PropertyList::dictionaryFromFile(*bundle + u"/Contents/Info.plist"_s);
        if (!info)
            continue;
        if (auto id = info->root().nonEmptyString(u"CFBundleIdentifier"_s))
            ids.insert(*id);
    }
    return ids;
}
