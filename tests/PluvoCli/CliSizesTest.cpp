// The command line and the window must agree: `scan --sizes --json` of every listed app, run as
// one process, reports the same items with the same sizes as the model prepares on the same tree.
#include "CliHarness.h"
#include "CliJson.h"
#include "CoroTest.h"
#include "Leftovers/FullDiskAccessProbe.h"
#include "Platform/PluvoEnvironment.h"
#include "SampleGenerator.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CliSizes, ScanOfEveryAppMatchesTheModelsPreparation)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path() + u"/mac"_s);
    SampleGenerator::generate(mac, {.apps = 24, .nestedPerApp = 2, .filesPerLeftover = 3});
    const PluvoEnvironment::Paths paths {.root = mac.systemRoot(), .home = mac.home()};
    // The probe looks at the same home that the model and the process get. Every status except
    // denied counts as readable.
    const bool canReadContainers = FullDiskAccessProbe::status(FullDiskAccessProbe::defaultProbes(paths.home))
        != FullDiskAccessProbe::Status::denied;
    const auto model = PluvoEnvironment::makeModel(paths, canReadContainers);
    await(model->load());
    // Rows can be read once load has finished. Their order is kept here because the ids become the
    // command's arguments and result i is later compared with row i.
    QStringList ids;
    for (const AppRow &row : model->rows())
        ids.append(row.id());
    await(model->prepareInOrder(ids));

    const CliRun run = CliHarness::runPlain(
        QStringList {u"--root"_s, mac.root(), u"--home"_s, mac.home(), u"scan"_s, u"--sizes"_s, u"--json"_s} + ids);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray scans = run.json().value(u"scans"_s).toArray();
    // This stops the test on a mismatch, since the loop reads both lists by the same index.
    ASSERT_EQ(scans.size(), ids.size());
    qint64 total = 0;
    qsizetype items = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const AppRow &row = model->rows().at(i);
        ASSERT_TRUE(row.scan.has_value()) << row.id().toStdString();
        const QJsonObject scan = scans.at(i).toObject();
        const std::string where = row.id().toStdString();
        EXPECT_EQ(scan.value(u"app"_s).toObject().value(u"path"_s).toString(), row.id()) << where;
        // A size missing from the JSON reads as 0, while one missing from the model reads as -1.
        // An absent size on either side therefore fails instead of passing as an empty item.
        EXPECT_EQ(scan.value(u"bundleBytes"_s).toInteger(), row.bytes.value(row.id(), -1)) << where;
        const QJsonArray found = scan.value(u"items"_s).toArray();
        ASSERT_EQ(found.size(), row.scan->items.size()) << where;
        for (qsizetype j = 0; j < found.size(); ++j) {
            const QJsonObject item = found.at(j).toObject();
            const Leftover &expected = row.scan->items.at(j);
            EXPECT_EQ(item.value(u"path"_s).toString(), expected.url) << where;
            EXPECT_EQ(item.value(u"kind"_s).toString(), CliJson::kindName(expected.kind)) << where;
            EXPECT_EQ(item.value(u"bytes"_s).toInteger(), row.bytes.value(expected.url, -1)) << where;
            total += item.value(u"bytes"_s).toInteger();
        }
        total += row.bytes.value(row.id());
        items += found.size();
    }
    // Two empty item lists would agree in every check above. This asks for more items than apps,
    // so 24 rows need at least 25 items.
    EXPECT_GT(items, ids.size()) << "the tree gives the apps leftovers to measure";
    EXPECT_GT(total, 0);
}
