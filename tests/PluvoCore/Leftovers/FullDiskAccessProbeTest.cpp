/*
 * Checks how FullDiskAccessProbe::status turns the answers of a few protected folders into
 * granted, denied or unknown. Folders are tried in order, missing ones are passed over, and the
 * first other answer decides. StagedListing stands in for the file system and records which
 * folders were asked about.
 */
#include "Leftovers/FullDiskAccessProbe.h"

#include "SampleMac.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using FullDiskAccessProbe::Status;

namespace {

// A file manager whose answers are fixed per folder; unlisted folders are missing.
struct StagedListing {
    // Holds an errno value per folder, with 0 for one that can be listed.
    QHash<QString, int> answers;
    QStringList asked;

    FullDiskAccessProbe::Listing listing()
    {
        // The returned function points back at this object, which must outlive it.
        return [this](const QString &path) {
            asked.append(path);
            return answers.value(path, ENOENT);
        };
    }
};

} // namespace

TEST(FullDiskAccessProbe, DefaultProbesArePlacedInTheHomeFolderInOrder)
{
    EXPECT_EQ(FullDiskAccessProbe::defaultProbes(u"/Users/me"_s),
        (QStringList {u"/Users/me/Library/Safari"_s, u"/Users/me/Library/Mail"_s,
            u"/Users/me/Library/Application Support/com.apple.TCC"_s}));
}

TEST(FullDiskAccessProbe, RealFoldersMissingOrReadable)
{
    QTemporaryDir dir;
    SampleMac mac(dir.path());
    const QStringList probes = FullDiskAccessProbe::defaultProbes(mac.home());
    EXPECT_EQ(FullDiskAccessProbe::status({}), Status::unknown);
    EXPECT_EQ(FullDiskAccessProbe::status(probes), Status::unknown);

    // Safari is still missing here, so the verdict comes from the second probe.
    mac.folder(u"~/Library/Mail/V10"_s);
    EXPECT_EQ(FullDiskAccessProbe::status(probes), Status::granted);
}

TEST(FullDiskAccessProbe, VerdictFollowsTheFirstProbeThatIsNotMissing)
{
    const QStringList probes {u"/h/Library/Safari"_s, u"/h/Library/Mail"_s, u"/h/Library/TCC"_s};
    struct Case {
        const char *what;
        QHash<QString, int> answers;
        Status expected;
        // Counts the probes up to and including the deciding one. In "first refused, later
        // readable" the EPERM settles it after 1, although the next folder would have answered 0.
        qsizetype probesTried;
    };
    const QList<Case> cases {
        {"all missing", {}, Status::unknown, 3},
        {"second readable", {{probes[1], 0}}, Status::granted, 2},
        {"first refused, later readable", {{probes[0], EPERM}, {probes[1], 0}}, Status::denied, 1},
        {"no permission", {{probes[0], EACCES}}, Status::denied, 1},
        {"missing then not permitted", {{probes[1], EPERM}}, Status::denied, 2},
        {"missing, missing, readable", {{probes[2], 0}}, Status::granted, 3},
        {"any other failure counts as refusal", {{probes[0], ENOTDIR}}, Status::denied, 1},
    };
    for (const Case &c : cases) {
        StagedListing staged {.answers = c.answers};
        EXPECT_EQ(FullDiskAccessProbe::status(probes, staged.listing()), c.expected) << c.what;
        // Checks the order of the probes and also that asking stops at the verdict.
        EXPECT_EQ(staged.asked, probes.first(c.probesTried)) << c.what;
    }
}

TEST(FullDiskAccessProbe, EmptyProbeListAsksNothing)
{
    StagedListing staged;
    EXPECT_EQ(FullDiskAccessProbe::status({}, staged.listing()), Status::unknown);
    EXPECT_TRUE(staged.asked.isEmpty());
}
