/*
 * Finds cached fixture binaries on disk and reports a missing one as a test failure that says how
 * to get it. Nothing is downloaded here. The package table serves only the message; the lookup
 * itself goes by folder name.
 */
#include "RealBinaries.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace RealBinaries {

namespace {

namespace Config {
const QHash<QString, QString> packages {
    {u"bun"_s, u"@oven/bun-darwin-aarch64@0.5.6"_s},
    {u"sentry"_s, u"@sentry/cli-darwin@3.8.2"_s},
    {u"notifier12"_s, u"node-notifier@12.1.0"_s},
    {u"notifier10"_s, u"node-notifier@10.0.1"_s},
    {u"fsevents"_s, u"fsevents@2.3.3"_s},
    {u"esbuild-x64"_s, u"@esbuild/darwin-x64@0.28.2"_s},
};
} // namespace Config

// The same folder scripts/fetch-fixtures.sh fills.
QString cacheFolder()
{
    // This folder is used as it is, while the cache folders below get "/pluvo-fixtures" added:
    // with neither variable set the result is ~/.cache/pluvo-fixtures.
    if (const QString dir = qEnvironmentVariable("PLUVO_FIXTURES_DIR"); !dir.isEmpty())
        return dir;
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + u"/.cache"_s;
    return base + u"/pluvo-fixtures"_s;
}

} // namespace

QString path(const QString &name, const QString &member)
{
    const QString folder = cacheFolder() + u'/' + name;
    const QString file = folder + u'/' + member;
    // A folder without the .complete marker counts as missing, even if the wanted file is already
    // in it.
    if (QFileInfo::exists(folder + u"/.complete"_s) && QFileInfo::exists(file))
        return file;
    // This marks the test as failed but does not stop it, so the caller must check for the empty
    // path before using it.
    ADD_FAILURE() << "The real binary " << qPrintable(member) << " of the npm package "
                  << qPrintable(Config::packages.value(name, name)) << " is missing from " << qPrintable(folder)
                  << "; fetch it with scripts/fetch-fixtures.sh (needs npm and the network).";
    return {};
}

} // namespace RealBinaries
