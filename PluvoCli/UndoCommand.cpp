/*
 * Puts the last removal back, or lists the recorded removals with --list. Both ways work from the
 * journals in a folder derived from the user's home. Listing checks that folder first, then reads
 * the summaries; undoing hands the work to PutBack and turns its report into an exit code and into
 * text or JSON. Journals that were passed over go to the error stream in either mode, so they
 * don't mix with the JSON.
 */
#include "UndoCommand.h"

#include "CliJson.h"
#include "Language/Lang.h"
#include "Language/PutBackWording.h"
#include "Platform/PutBack.h"
#include "Platform/RemovalJournal.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// JSON times are in UTC: 09:30 at nine hours ahead is written as 00:30 with a trailing Z. A
// missing time becomes null.
QJsonValue timeJson(const std::optional<QDateTime> &time)
{
    return time ? QJsonValue(time->toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// For people only: the text is in the machine's time zone and doesn't say which, so JSON uses
// timeJson instead.
QString localTime(const QDateTime &time)
{
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString itemCount(qint64 count)
{
    return L(u"항목 "_s + QString::number(count) + u"개"_s, countEn(count, u"item"_s, u"items"_s));
}

// "undone" follows from whether undoneAt is set, so the two keys can't disagree.
QJsonObject removalJson(const JournalSummary &removal)
{
    return {
        {u"journal"_s, removal.file},
        {u"removedAt"_s, timeJson(removal.removedAt)},
        {u"items"_s, removal.itemCount},
        {u"undone"_s, removal.undoneAt.has_value()},
        {u"undoneAt"_s, timeJson(removal.undoneAt)},
    };
}

// Reads the journal from disk again and reduces it to what a listing shows; nothing comes back
// when the file yields no removal.
std::optional<JournalSummary> summaryOf(const QString &file)
{
    const JournalReading reading = RemovalJournal::read(file);
    if (!reading.removal)
        return std::nullopt;
    return JournalSummary {.file = file,
        .removedAt = reading.removal->removedAt,
        .undoneAt = reading.removal->undoneAt,
        .itemCount = reading.removal->items.size()};
}

// Journals passed over are named on the error stream, so that one bad file never hides silently.
void reportSkipped(CliConsole &console, const QMap<QString, QString> &skipped)
{
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        console.error(L(u"삭제 기록을 건너뜀 "_s, u"skipped removal journal "_s) + it.key() + u": "_s + it.value());
}

// These names are part of the JSON output, so changing one breaks scripts that compare it. With no
// default label, a compiler can warn when a new case isn't handled; until it is, such a case would
// come out as "noRemoval".
QString statusName(PutBackReport::Case kind)
{
    switch (kind) {
    case PutBackReport::Case::done:
        return u"done"_s;
    case PutBackReport::Case::alreadyDone:
        return u"alreadyDone"_s;
    case PutBackReport::Case::busy:
        return u"busy"_s;
    case PutBackReport::Case::refused:
        return u"refused"_s;
    case PutBackReport::Case::noRemoval:
        break;
    }
    return u"noRemoval"_s;
}

// Names for the "notPutBack" values in the JSON. The last case leaves the switch and shares the
// final return, which also covers a value the switch doesn't list.
QString problemName(const PutBackProblem &problem)
{
    switch (problem.kind) {
    case PutBackProblem::Case::notInTrash:
        return u"notInTrash"_s;
    case PutBackProblem::Case::placeTaken:
        return u"placeTaken"_s;
    case PutBackProblem::Case::placeUnknown:
        return u"placeUnknown"_s;
    case PutBackProblem::Case::refused:
        return u"refused"_s;
    case PutBackProblem::Case::failed:
        break;
    }
    return u"failed"_s;
}

// Every item that wasn't put back is in "notPutBack" under its path, with the name of its problem.
// Those that failed or were refused appear a second time, in the map of that name, with their
// detail text; a path whose place is taken is in "notPutBack" alone.
QJsonObject reportJson(const PutBackReport &report)
{
    QJsonObject notPutBack;
    QJsonObject failed;
    QJsonObject refused;
    for (auto it = report.notPutBack.cbegin(); it != report.notPutBack.cend(); ++it) {
        notPutBack.insert(it.key(), problemName(it.value()));
        if (it->kind == PutBackProblem::Case::failed)
            failed.insert(it.key(), it->detail);
        if (it->kind == PutBackProblem::Case::refused)
            refused.insert(it.key(), it->detail);
    }
    // Read after the put back has ended, so the summary shows the journal as it now stands. It is
    // null when the report names no journal or the file can't be read as a removal.
    const std::optional<JournalSummary> removal = report.journal.isEmpty() ? std::nullopt : summaryOf(report.journal);
    return {
        {u"status"_s, statusName(report.kind)},
        {u"removal"_s, removal ? QJsonValue(removalJson(*removal)) : QJsonValue(QJsonValue::Null)},
        {u"putBack"_s, QJsonArray::fromStringList(report.putBack)},
        {u"notPutBack"_s, notPutBack},
        {u"failed"_s, failed},
        {u"refused"_s, refused},
        {u"placesOnly"_s, report.placesOnly},
        {u"detail"_s, report.detail.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(report.detail)},
    };
}

CliExit listRemovals(CliConsole &console, const QString &folder, const QString &home, bool json)
{
    // Checked before any journal is read, so nothing from a distrusted folder is listed. This ends
    // the command with only the error, and no JSON is printed even when it was asked for.
    if (const auto distrust = RemovalJournal::distrust(folder, home)) {
        console.error(L(u"삭제 기록을 따르지 않았습니다: "_s, u"The removal journal was not followed: "_s) + *distrust);
        return CliExit::usage;
    }
    const RemovalJournal::Listing listing = RemovalJournal::list(folder);
    // Skipped journals don't change the exit code: the listing goes on with the readable ones and
    // ends with ok.
    reportSkipped(console, listing.skipped);
    const QList<JournalSummary> &removals = listing.removals;
    if (json) {
        QJsonArray list;
        for (const JournalSummary &removal : removals)
            list.append(removalJson(removal));
        console.printData(CliJson::text({{u"removals"_s, list}}));
        return CliExit::ok;
    }
    if (removals.isEmpty()) {
        console.print(L(u"기록된 삭제가 없습니다"_s, u"No removals are recorded"_s));
        return CliExit::ok;
    }
    QList<QStringList> table;
    for (const JournalSummary &removal : removals) {
        // The state comes from the journal alone; the Trash isn't looked at here, so an item
        // emptied from it since still counts as being there.
        const QString state = removal.undoneAt ? L(u"되돌림 "_s, u"put back "_s) + localTime(*removal.undoneAt)
                                               : L(u"휴지통에 있음"_s, u"in the Trash"_s);
        table.append({localTime(removal.removedAt), itemCount(removal.itemCount), state, removal.file});
    }
    console.table(table);
    return CliExit::ok;
}

} // namespace

QCoro::Task<CliExit> runUndo(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    const QString folder = RemovalJournal::folderOf(session.paths().home);
    const bool json = arguments.has(u"json"_s);
    // Answered before PutBack is called, so --list doesn't put anything back, whatever else was
    // given.
    if (arguments.has(u"list"_s))
        co_return listRemovals(console, folder, session.paths().home, json);

    const PutBackReport report = PutBack::lastRemoval(session.paths(), QDateTime::currentDateTimeUtc());
    // A put back that ran but left items behind is not complete, even though its kind is done.
    const bool complete = report.kind == PutBackReport::Case::done && report.notPutBack.isEmpty();
    // Nothing was tried at all: another put back holds the removals, or they are not to be trusted.
    const bool stopped = report.kind == PutBackReport::Case::busy || report.kind == PutBackReport::Case::refused;
    // Three outcomes: done with nothing left over gives ok, busy or refused gives usage, and the
    // rest gives incomplete. So done with two items not put back ends the same way as having no
    // removal to undo.
    const CliExit exit = complete ? CliExit::ok : stopped ? CliExit::usage : CliExit::incomplete;
    reportSkipped(console, report.skipped);
    // JSON is printed for every kind of report, the refused ones included, so scripts read the
    // cause from "status" rather than from the error stream.
    if (json) {
        console.printData(CliJson::text(reportJson(report)));
        co_return exit;
    }
    // Outside of done the headline is an error and the details below are left out, because they
    // describe a put back that took place.
    if (report.kind != PutBackReport::Case::done) {
        console.error(PutBackWording::headline(report));
        co_return exit;
    }
    console.print(PutBackWording::headline(report));
    console.print(L(u"삭제 시각: "_s, u"Removed at "_s) + localTime(report.removedAt));
    if (report.placesOnly)
        console.print(PutBackWording::placesOnlyNote());
    // Items left behind go to standard output with the rest of the result; the exit code is what
    // marks the run as incomplete.
    if (!report.notPutBack.isEmpty()) {
        console.print(PutBackWording::notPutBackLabel().toUpper());
        QList<QStringList> table;
        for (auto it = report.notPutBack.cbegin(); it != report.notPutBack.cend(); ++it)
            table.append({u"  "_s + it.key(), PutBackWording::problemText(it.value())});
        console.table(table);
    }
    co_return exit;
}
