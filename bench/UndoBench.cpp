// Putting back the largest removal journal the program accepts: as many items as fit just under
// the size limit, up to the most a journal may list. `pluvo-cli undo
// --list --json` (reading every journal) and `pluvo-cli undo --json` (reading the newest, putting
// back what is still in the Trash and marking it undone) run as whole processes; their peak
// memory is what counts. None of the items is in the Trash, so every one is read, looked for and
// reported, which is the most work a put back does per item short of moving it. `--keep` leaves
// the journal in place for a profiler and prints the command it ran.

#include "BenchProcess.h"
#include "Platform/RemovalJournal.h"
#include "Removal/JournalCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr qsizetype maxItems = JournalCodec::Config::maxItems;
// Just under the limit, so that the journal is read rather than refused.
constexpr double share = 0.97;
constexpr qsizetype sampleItems = 1000;
constexpr double targetMb = 100;
} // namespace Config

JournaledRemoval removal(const QString &home, qsizetype count)
{
    JournaledRemoval removal {.file = {}, .removedAt = QDateTime::currentDateTimeUtc(), .undoneAt = {}, .items = {}};
    removal.items.reserve(count);
    const QString trash = home + u"/.local/share/Trash"_s;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = u"item-%1"_s.arg(i);
        const FileIdentity identity {.device = 2049,
            .inode = quint64(1'000'000 + i),
            .type = S_IFDIR,
            .size = 4096,
            .modifiedNs = 1'700'000'000'000'000'000};
        removal.items.append({.path = home + u"/Library/Application Support/Vendor/"_s + name,
            .placement = TrashPlacement {.path = trash + u"/files/"_s + name,
                .infoPath = trash + u"/info/"_s + name + u".trashinfo"_s,
                .item = identity,
                .info = identity}});
    }
    return removal;
}

// As many items as fit in the share of the limit, up to the most a journal may list.
qsizetype itemsFor(const QString &home)
{
    const double perItem
        = double(JournalCodec::encode(removal(home, Config::sampleItems)).size()) / Config::sampleItems;
    return std::min(Config::maxItems, qsizetype(double(RemovalJournal::Config::maxBytes) * Config::share / perItem));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + u"/pluvo-undo-bench-XXXXXX"_s);
    const bool keep = application.arguments().contains(u"--keep"_s);
    dir.setAutoRemove(!keep);
    const QString home = dir.path() + u"/home"_s;
    const QString root = dir.path() + u"/root"_s;
    const QString folder = RemovalJournal::folderOf(home);
    QDir().mkpath(root);
    QDir().mkpath(home + u"/.local/share/Trash/files"_s);
    QDir().mkpath(home + u"/.local/share/Trash/info"_s);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    ::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0700);

    const qsizetype items = itemsFor(home);
    const QByteArray journal = JournalCodec::encode(removal(home, items));
    QFile file(folder + u"/20260101-000000-000-00000000.json"_s);
    if (!file.open(QIODevice::WriteOnly) || file.write(journal) != journal.size()) {
        std::fprintf(stderr, "could not write the journal\n");
        return 1;
    }
    file.close();
    ::chmod(QFile::encodeName(file.fileName()).constData(), 0600);
    std::printf("journal of %lld items, %.1f MB (limit %.1f MB)\n", static_cast<long long>(items), journal.size() / 1e6,
        RemovalJournal::Config::maxBytes / 1e6);

    const QStringList place {u"--root"_s, root, u"--home"_s, home};
    const QString listed = dir.path() + u"/list.json"_s;
    const BenchProcess::Run list = BenchProcess::run(
        QStringLiteral(PLUVO_CLI_PATH), place + QStringList {u"undo"_s, u"--list"_s, u"--json"_s}, listed);
    QFile listing(listed);
    listing.open(QIODevice::ReadOnly);
    const QJsonArray removals = QJsonDocument::fromJson(listing.readAll()).object().value(u"removals"_s).toArray();
    const qint64 listedItems = removals.isEmpty() ? 0 : removals.first().toObject().value(u"items"_s).toInteger();
    if (listedItems != items) {
        std::fprintf(stderr, "the journal was not accepted (undo --list exited %d, %lld items listed)\n", list.status,
            static_cast<long long>(listedItems));
        return 1;
    }
    const QStringList undoArguments = place + QStringList {u"undo"_s, u"--json"_s};
    if (keep) {
        std::printf(
            "kept %s; undo: %s %s\n", qPrintable(dir.path()), PLUVO_CLI_PATH, qPrintable(undoArguments.join(u' ')));
        return 0;
    }
    const BenchProcess::Run undo = BenchProcess::run(QStringLiteral(PLUVO_CLI_PATH), undoArguments);

    for (const auto &[name, run] : {std::pair {"undo --list", list}, std::pair {"undo", undo}})
        std::printf("%-12s %.2f s, exit %d, peak memory (maxrss) %.1f MB (target under %.0f MB)\n", name,
            run.nanoseconds / 1e9, run.status, run.peakBytes / 1e6, Config::targetMb);
    return 0;
}
