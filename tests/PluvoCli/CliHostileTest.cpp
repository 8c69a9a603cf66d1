/*
 * Feeds pluvo-cli names, identifiers, dates and folders that a well-behaved Mac would not have,
 * and checks what it prints. Text output must show control characters as visible escapes, while
 * JSON must escape them and still parse back to the exact original. The later tests cover a
 * last-used stamp that is no valid date and a Library that is not a usable folder. Each test
 * plants its oddity in the harness's tree first and only then runs the command.
 */
#include "CliHarness.h"
#include "SampleApp.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// An app whose file name, name and identifier carry what would repaint a terminal, set its
// title, move to the line start, split a row or reverse the text after it.
const QString trickyFile = u"/Applications/Tricky\x1b[31m\nRed.app"_s;
// Holds an escape sequence ended by a bell, a carriage return with a line feed, and the
// right-to-left override U+202E.
const QString trickyName = u"Tricky\x1b]0;owned\x07\r\nName\u202E"_s;
// Ends in U+009B, the single-character form of ESC [, which a check for ESC alone would miss.
const QString trickyID = u"com.tricky\x1b[2J\x9b"_s;

// True for C0 controls, DEL, C1 controls and U+202E. A newline passes because ordinary output is
// full of them, so a raw newline inside a name has to be caught by comparing the shown text. A tab
// counts as a control here.
bool drivesTheTerminal(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || u == 0x202E)
            return true;
    }
    return false;
}

TEST(CliHostile, NamesIdentifiersAndPathsAreShownWithControlCharactersEscaped)
{
    const CliHarness h;
    const QString bundle = h.mac().app(trickyFile).binaryPlist().id(trickyID).name(trickyName).write();

    const QString shownPath = u"Tricky\\e[31m\\nRed.app"_s;
    const QString shownName = u"Tricky\\e]0;owned\\a\\r\\nName\\u{202e}"_s;
    const struct {
        const char *name;
        QStringList arguments;
        QString shown;
    } commands[] = {
        {"list", {u"list"_s}, shownName},
        {"scan", {u"scan"_s, bundle}, shownPath},
        {"remove --dry-run", {u"remove"_s, u"--dry-run"_s, bundle}, shownName},
        {"check", {u"check"_s, u"--app"_s, bundle}, shownPath},
        {"an error", {u"scan"_s, bundle + u"/nowhere\x1b[2J"_s}, shownPath},
    };
    // Output and error are joined for the last check, because the failing scan may name the path
    // on either stream.
    for (const auto &[name, arguments, shown] : commands) {
        SCOPED_TRACE(name);
        const CliRun run = h.run(arguments);
        EXPECT_FALSE(drivesTheTerminal(run.out)) << run.out.toStdString();
        EXPECT_FALSE(drivesTheTerminal(run.err)) << run.err.toStdString();
        EXPECT_TRUE(QString(run.out + run.err).contains(shown)) << run.out.toStdString() << run.err.toStdString();
    }

    // Splitting on newlines tests the table itself: had the name's line feed been printed raw, the
    // identifier would land on another line than the start of the name.
    const QStringList lines = h.run({u"list"_s}).out.split(u'\n');
    const auto row
        = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) { return line.startsWith(u"Tricky"_s); });
    ASSERT_NE(row, lines.cend());
    EXPECT_TRUE(row->startsWith(shownName)) << row->toStdString();
    EXPECT_TRUE(row->contains(u"com.tricky\\e[2J\\x9b"_s)) << "the row is one line";
}

TEST(CliHostile, JsonKeepsTheExactTextWithoutRawControlCharacters)
{
    const CliHarness h;
    h.mac().app(trickyFile).binaryPlist().id(trickyID).name(trickyName).write();

    const CliRun run = h.run({u"list"_s, u"--json"_s});

    EXPECT_FALSE(drivesTheTerminal(run.out));
    QStringList names;
    QStringList ids;
    for (const QJsonValue &app : run.json()[u"apps"_s].toArray()) {
        names.append(app[u"name"_s].toString());
        ids.append(app[u"bundleID"_s].toString());
    }
    // Parsing undoes the escapes, so equality with the raw name proves that nothing was dropped or
    // replaced.
    EXPECT_TRUE(names.contains(trickyName));
    EXPECT_TRUE(ids.contains(trickyID));
}

// One character at a time, with nothing else in the document that the printer escapes: the output
// without any such byte is printed as it is, and each of these must still be caught on that path.
TEST(CliHostile, JsonEscapesEachTerminalDrivingCharacterEvenWhenItIsTheOnlyOne)
{
    const CliHarness h;
    // Wider than drivesTheTerminal, which knows only U+202E among the direction marks, so the loop
    // looks for each character itself instead of calling that helper.
    const char16_t characters[] = {0x7F, 0x80, 0x85, 0x9B, 0x9F, 0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
        0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
    for (const char16_t character : characters) {
        const QString name = u"Plain"_s + QChar(character) + u"Name"_s;
        SCOPED_TRACE(QString::number(character, 16).toStdString());
        h.mac().app(u"/Applications/Plain.app"_s).binaryPlist().id(u"com.example.plain"_s).name(name).write();

        const CliRun run = h.run({u"list"_s, u"--json"_s});

        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QChar(character))) << "printed raw";
        EXPECT_TRUE(run.out.contains(u"Plain\\u"_s + QString::number(character, 16).rightJustified(4, u'0')))
            << run.out.toStdString();
        QStringList names;
        for (const QJsonValue &app : run.json()[u"apps"_s].toArray())
            names.append(app[u"name"_s].toString());
        EXPECT_TRUE(names.contains(name)) << "the exact name comes back from the escape";
    }
}

TEST(CliHostile, ALastUsedDateOutsideTheCalendarIsNoDate)
{
    const CliHarness h;
    const QString bundle = h.mac().app(u"/Applications/Far.app"_s).id(u"com.example.far"_s).name(u"Far"_s).write();
    // The two extremes overflow 64 bits if scaled to milliseconds; the third value is the first
    // second of the year 10000, just past the last four-digit year.
    for (const qint64 seconds :
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), qint64(253'402'300'800)}) {
        SCOPED_TRACE(seconds);
        // Sixteen bytes with the seconds little-endian in the first eight and zeros in the rest.
        // Flag 0 lets setxattr create the attribute in the first round and replace it in the next
        // ones.
        QByteArray stamp(16, '\0');
        qToLittleEndian<qint64>(seconds, stamp.data());
        ASSERT_EQ(::setxattr(QFile::encodeName(bundle).constData(), "user.com.apple.lastuseddate#PS", stamp.constData(),
                      size_t(stamp.size()), 0),
            0);

        const CliRun json = h.run({u"list"_s, u"--json"_s});
        for (const QJsonValue &app : json.json()[u"apps"_s].toArray()) {
            if (app[u"name"_s].toString() == u"Far"_s) {
                // An absent field would be undefined and not null, so the key has to be there.
                EXPECT_TRUE(app[u"lastUsed"_s].isNull());
            }
        }
        const QStringList lines = h.run({u"list"_s}).out.split(u'\n');
        const QString twin = lines.filter(u"com.twin.one"_s).value(0);
        const QString far = lines.filter(u"com.example.far"_s).value(0);
        // 15 and 12 are the lengths of the two identifiers, so what is compared is the rest of
        // each row after the identifier, trimmed of column padding.
        EXPECT_EQ(far.mid(far.indexOf(u"com.example.far"_s) + 15).trimmed(),
            twin.mid(twin.indexOf(u"com.twin.one"_s) + 12).trimmed())
            << "shown like an app never opened";
    }
}

TEST(CliHostile, AScanSaysWhatIsWrongWithTheLibraryInsteadOfBlamingFullDiskAccess)
{
    const QList<std::pair<const char *, std::function<void(const QString &library)>>> cases {
        {"a file",
            [](const QString &library) {
                QFile file(library);
                file.open(QIODevice::WriteOnly);
            }},
        {"a link loop", [](const QString &library) { QFile::link(library, library); }},
    };
    // Matched to the cases by index; a new case needs its text at the same position.
    const QStringList expected {u" is not a folder"_s, u" is a link that loops"_s};
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        // A fresh tree for each case, since the case replaces the Library folder.
        const CliHarness h;
        const QString library = h.mac().home() + u"/Library"_s;
        // The real folder has to move away first, as both the file and the link take over its
        // exact path.
        ASSERT_TRUE(QDir().rename(library, library + u".moved"_s));
        cases[i].second(library);

        const CliRun run = h.run({u"scan"_s, h.example});

        // A Library that cannot be read is reported but does not fail the scan.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.contains(u"Some locations were not checked: "_s + library + expected[i]))
            << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(u"Full Disk Access"_s));
    }
}

} // namespace
