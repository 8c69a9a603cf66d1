#include "UndoCommand.h"

#include "CliJson.h"
#include "Language/Lang.h"
#include "Language/PutBackWording.h"
#include "Platform/PutBack.h"
#include "Platform/RemovalJournal.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QJsonValue timeJson(const std::optional<QDateTime> &time)
{
    return time ? QJsonValue(time->toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QString localTime(const QDateTime &time)
{
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString itemCount(qint64 count)
{
    return L(u"항목 "_s + QString::number(count) + u"개"_s, countEn(count, u"item"_s, u"items"_s));
}

QJsonObject removalJson(const JournaledRemoval &removal)
{
    return {
        {u"journal"_s, removal.file},
        {u"removedAt"_s, timeJson(removal.removedAt)},
        {u"items"_s, removal.items.size()},
        {u"undone"_s, removal.undoneAt.has_value()},
        {u"undoneAt"_s, timeJson(removal.undoneAt)},
    };
}

QString statusName(PutBackReport::Case kind)
{
    switch (kind) {
    case PutBackReport::Case::done:
        return u"done"_s;
    case PutBackReport::Case::alreadyDone:
        return u"alreadyDone"_s;
    case PutBackReport::Case::noRemoval:
        break;
    }
    return u"noRemoval"_s;
}

QString problemName(const PutBackProblem &problem)
{
    switch (problem.kind) {
    case PutBackProblem::Case::notInTrash:
        return u"notInTrash"_s;
    case PutBackProblem::Case::placeTaken:
        return u"placeTaken"_s;
    case PutBackProblem::Case::placeUnknown:
        return u"placeUnknown"_s;
    case PutBackProblem::Case::failed:
        break;
    }
    return u"failed"_s;
}

QJsonObject reportJson(const PutBackReport &report)
{
    QJsonObject notPutBack;
    QJsonObject failed;
    for (auto it = report.notPutBack.cbegin(); it != report.notPutBack.cend(); ++it) {
        notPutBack.insert(it.key(), problemName(it.value()));
        if (it->kind == PutBackProblem::Case::failed)
            failed.insert(it.key(), it->detail);
    }
    const std::optional<JournaledRemoval> removal
        = report.journal.isEmpty() ? std::nullopt : RemovalJournal::read(report.journal);
    return {
        {u"status"_s, statusName(report.kind)},
        {u"removal"_s, removal ? QJsonValue(removalJson(*removal)) : QJsonValue(QJsonValue::Null)},
        {u"putBack"_s, QJsonArray::fromStringList(report.putBack)},
        {u"notPutBack"_s, notPutBack},
        {u"failed"_s, failed},
    };
}

CliExit listRemovals(CliConsole &console, const QString &folder, bool json)
{
    const QList<JournaledRemoval> removals = RemovalJournal::list(folder);
    if (json) {
        QJsonArray list;
        for (const JournaledRemoval &removal : removals)
            list.append(removalJson(removal));
        console.print(CliJson::text({{u"removals"_s, list}}));
        return CliExit::ok;
    }
    if (removals.isEmpty()) {
        console.print(L(u"기록된 삭제가 없습니다"_s, u"No removals are recorded"_s));
        return CliExit::ok;
    }
    QList<QStringList> table;
    for (const JournaledRemoval &removal : removals) {
        const QString state = removal.undoneAt ? L(u"되돌림 "_s, u"put back "_s) + localTime(*removal.undoneAt)
                                               : L(u"휴지통에 있음"_s, u"in the Trash"_s);
        table.append({localTime(removal.removedAt), itemCount(removal.items.size()), state, removal.file});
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
    if (arguments.has(u"list"_s))
        co_return listRemovals(console, folder, json);

    const PutBackReport report = PutBack::lastRemoval(folder, QDateTime::currentDateTimeUtc());
    const bool complete = report.kind == PutBackReport::Case::done && report.notPutBack.isEmpty();
    if (json) {
        console.print(CliJson::text(reportJson(report)));
        co_return complete ? CliExit::ok : CliExit::incomplete;
    }
    if (report.kind != PutBackReport::Case::done) {
        console.error(PutBackWording::headline(report));
        co_return CliExit::incomplete;
    }
    console.print(PutBackWording::headline(report));
    console.print(L(u"삭제 시각: "_s, u"Removed at "_s) + localTime(report.removedAt));
    if (!report.notPutBack.isEmpty()) {
        console.print(PutBackWording::notPutBackLabel().toUpper());
        QList<QStringList> table;
        for (auto it = report.notPutBack.cbegin(); it != report.notPutBack.cend(); ++it)
            table.append({u"  "_s + it.key(), PutBackWording::problemText(it.value())});
        console.table(table);
    }
    co_return complete ? CliExit::ok : CliExit::incomplete;
}
