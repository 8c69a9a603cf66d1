/*
 * Tests the sample tools that other tests build on: how paths are mapped into a temporary tree,
 * how files and launch jobs are written, and how a whole Mac is generated. Results are read back
 * from disk, or through the catalog and the launch job reader, so the samples are checked against
 * the code that will consume them.
 */
#include "SampleMac.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/BackgroundActivity.h"
#include "SampleGenerator.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The catalog needs a signature reader; this one reports no signature for any path, so the sample
// bundles need not be signed.
class NoSignatures final : public SignatureReading
{
public:
    Signature signature(const QString &) const override { return Signature::none(); }
};

// Describes a tree as sorted lines of relative path and size, so that two trees under different
// roots can be compared. File contents are not compared.
QStringList tree(const QString &root)
{
    QStringList result;
    // Hidden and System bring in dot files and broken links, which would otherwise be left out of
    // the comparison unnoticed.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result.append(path.mid(root.size()) + u' ' + QString::number(QFileInfo(path).size()));
    }
    // The iterator promises no order, so the lines are sorted before two trees are compared.
    result.sort();
    return result;
}

TEST(SampleMac, pathsLandUnderTheRootOrTheHomeFolder)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());

    EXPECT_EQ(mac.path(u"/Applications"_s), mac.root() + u"/Applications"_s);
    // A path already under the root comes back unchanged, so a result can be passed in again
    // without doubling the root.
    EXPECT_EQ(mac.path(mac.root() + u"/Library"_s), mac.root() + u"/Library"_s);
    EXPECT_EQ(mac.path(u"~/Library/Caches"_s), mac.root() + u"/Users/sample/Library/Caches"_s);
    EXPECT_EQ(mac.userLibrary(u"Caches"_s), mac.home() + u"/Library/Caches"_s);
    EXPECT_EQ(mac.systemLibrary(u"LaunchDaemons"_s), mac.root() + u"/Library/LaunchDaemons"_s);
    // 10,000 bytes over three files do not divide evenly: the first gets 3,334 and the others
    // 3,333 each.
    const QString cache = mac.userFolder(u"Caches"_s, u"com.example.app"_s, 10'000, 3);
    EXPECT_EQ(cache, mac.home() + u"/Library/Caches/com.example.app"_s);
    EXPECT_EQ(QFileInfo(cache + u"/data-1.bin"_s).size(), 3'334);
    EXPECT_EQ(QFileInfo(cache + u"/data-3.bin"_s).size(), 3'333);
    EXPECT_EQ(QFileInfo(mac.systemFile(u"PrivilegedHelperTools"_s, u"com.example.helper"_s, 512)).size(), 512);
}

TEST(SampleMac, aHomeFolderCanBeALinkMadeBeforeAnythingIsWrittenIntoIt)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path(), dir.path() + u"/Users/minji"_s);
    // The target and then the link must exist before the first write, or that write would create a
    // real folder where the link belongs.
    mac.folder(u"/Volumes/Data/minji"_s);
    mac.symlink(u"/Users/minji"_s, u"/Volumes/Data/minji"_s);

    const QString cache = mac.userFile(u"Caches"_s, u"com.example.app"_s, 10);

    EXPECT_TRUE(QFileInfo(mac.home()).isSymLink());
    EXPECT_EQ(
        QFileInfo(cache).canonicalFilePath(), mac.root() + u"/Volumes/Data/minji/Library/Caches/com.example.app"_s);
}

TEST(SampleMac, launchJobsReadBackAsWritten)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    // Written in binary form to show that the reader is not tied to XML. The program read back is
    // the first of the arguments.
    const QString path = mac.systemLaunchDaemon(u"com.example.helperd"_s,
        {.programArguments = {u"/Library/PrivilegedHelperTools/com.example.helperd"_s},
            .associatedBundleIdentifiers = QStringList {u"com.example.app"_s},
            .format = PropertyList::Format::binary});

    EXPECT_EQ(BackgroundActivity::job(path),
        (BackgroundActivity::Job {
            .name = u"com.example.helperd"_s,
            .program = u"/Library/PrivilegedHelperTools/com.example.helperd"_s,
            .associatedIDs = {u"com.example.app"_s},
        }));
}

TEST(SampleGenerator, theSameShapeGivesTheSameTree)
{
    // The date is fixed so that the two runs cannot differ by the time at which they started.
    const SampleShape shape {
        .apps = 8, .bytesPerFile = 100, .today = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)};
    QTemporaryDir first;
    QTemporaryDir second;
    SampleGenerator::generate(SampleMac(first.path()), shape);
    SampleGenerator::generate(SampleMac(second.path()), shape);

    EXPECT_EQ(tree(first.path()), tree(second.path()));
}

TEST(SampleGenerator, aGeneratedMacHoldsWhatTheCatalogExpects)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const QStringList apps = SampleGenerator::generate(mac, {.apps = 40, .bytesPerFile = 0});
    const NoSignatures reader;
    const QStringList appDirs = AppCatalog::defaultAppDirs(mac.systemRoot(), mac.home());

    const auto installed = AppCatalog::installed(appDirs, {}, reader, mac.systemRoot());
    const auto owners = AppCatalog::owners(appDirs, {}, reader, mac.systemRoot());

    EXPECT_EQ(apps.size(), 40);
    // The two lists differ on purpose: of the 40 generated apps 39 count as installed, while the
    // owners number 43. A change to the generator or to the catalog's rules shifts these numbers.
    EXPECT_EQ(installed.size(), 39);
    EXPECT_EQ(owners.size(), 43);
    QSet<QString> ids;
    for (const AppIdentity &app : owners)
        ids.insert(app.bundleID);
    // A set drops duplicates, so equal sizes mean that no two owners share a bundle ID.
    EXPECT_EQ(ids.size(), owners.size());
}

} // namespace
