/*
 * Links the name of a Library item to applications in two ways. identityKeys collects the name and
 * its stripped forms, then expands each through candidateIdentities into one list without
 * duplicates, in the order found. matchesName compares the item with the application's name
 * instead, and only in the locations that allow it.
 */
#include "Leftovers/LeftoverNames.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/LeftoverFinder.h"

#include <QRegularExpression>
#include <QVarLengthArray>

using namespace Qt::StringLiterals;

namespace {

namespace Config {

const auto byHostLocation = u"Preferences/ByHost"_s;
const auto plistSuffix = u".plist"_s;

// macOS names per-host preferences "<identifier>.<hardware UUID>.plist".
const QRegularExpression &hostUUIDPattern()
{
    // One compiled pattern per thread, so that scans on several threads never share its state.
    thread_local const QRegularExpression pattern(u"\\.[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}$"_s);
    return pattern;
}

} // namespace Config

} // namespace

namespace LeftoverNames {

QStringList identityKeys(const QString &name, const QString &location)
{
    QVarLengthArray<QString, 8> identifiers {name};
    for (const QString &suffix : LeftoverFinder::exactSuffixes()) {
        if (name.endsWith(suffix)) {
            identifiers.append(name.chopped(suffix.size()));
            break;
        }
    }
    if (location == Config::byHostLocation && name.endsWith(Config::plistSuffix)) {
        const QString base = name.chopped(Config::plistSuffix.size());
        // In "com.a.b.01234567-89AB-CDEF-0123-456789ABCDEF.plist" the match starts at the dot
        // before the UUID, so "com.a.b" joins the form that still carries the UUID.
        const QRegularExpressionMatch match = Config::hostUUIDPattern().match(base);
        if (match.hasMatch())
            identifiers.append(base.left(match.capturedStart()));
    }
    // Fixed before the loop, which appends to the same array, so that forms added here are not
    // stripped again. "com.a.b.ShipIt.plist" has already given "com.a.b.ShipIt", which now gives
    // "com.a.b".
    const qsizetype named = identifiers.size();
    for (qsizetype i = 0; i < named; ++i) {
        for (const QString &suffix : LeftoverFinder::updaterSuffixes()) {
            if (identifiers.at(i).endsWith(suffix))
                identifiers.append(identifiers.at(i).chopped(suffix.size()));
        }
    }
    QStringList keys;
    for (const QString &identifier : std::as_const(identifiers)) {
        for (QString &candidate : candidateIdentities(identifier)) {
            if (!keys.contains(candidate))
                keys.append(std::move(candidate));
        }
    }
    return keys;
}

bool matchesName(const QString &name, const QString &location, const AppIdentity &app)
{
    if (!LeftoverFinder::nameMatchLocations().contains(location))
        return false;
    if (QString::compare(name, app.name, Qt::CaseInsensitive) == 0)
        return true;
    // In this location "foo-updater" also belongs to an application named "Foo"; in "Logs" the
    // same name does not match.
    if (location == LeftoverFinder::updaterCacheLocation())
        return QString::compare(name, app.name + LeftoverFinder::updaterCacheSuffix(), Qt::CaseInsensitive) == 0;
    return false;
}

} // namespace LeftoverNames
