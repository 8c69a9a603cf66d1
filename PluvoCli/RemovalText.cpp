/*
 * Prints the text parts of a removal: the note before confirmation, then what was not moved and
 * what was left behind. The functions take their wording from the language helpers and only
 * arrange it on the console, and they leave out a section that has nothing to show.
 */
#include "RemovalText.h"

#include "Language/Lang.h"
#include "Language/LeftBehindWording.h"
#include "Language/RemovalWording.h"

using namespace Qt::StringLiterals;

namespace RemovalText {

QString needsTerminal()
{
    return L(u"아무것도 옮기지 않았습니다: --yes 없이는 표준 입력이 터미널이어야 확인할 수 있습니다"_s,
        u"nothing moved: without --yes, confirmation needs a terminal on standard input"_s);
}

void printNotMoved(CliConsole &console, const RemovalReport &report)
{
    if (report.failed.isEmpty() && report.skipped.isEmpty())
        return;
    // Upper case sets the label apart as a heading; Hangul has no letter case, so Korean text is
    // unchanged.
    console.print(RemovalWording::notMovedLabel().toUpper());
    QList<QStringList> table;
    // Both maps are ordered by path text, which is the order the result screen lists them in.
    for (auto it = report.failed.cbegin(); it != report.failed.cend(); ++it)
        table.append({u"  "_s + it.key(), it.value()});
    for (auto it = report.skipped.cbegin(); it != report.skipped.cend(); ++it)
        table.append({u"  "_s + it.key(), RemovalWording::skipText(it.value())});
    console.table(table);
}

void printConfirmNote(CliConsole &console, const RemovalPlan &plan)
{
    console.print(RemovalWording::confirmNote());
    if (const QString stops = LeftBehindWording::confirmStops(plan); !stops.isEmpty())
        console.print(stops);
}

void printLeftBehind(CliConsole &console, const RemovalReport &report)
{
    // Printed before the check for leftovers, so stopped items are still mentioned when nothing
    // was left behind.
    if (const QString stopped = LeftBehindWording::stoppedNote(report); !stopped.isEmpty())
        console.print(stopped);
    if (report.leftBehind.isEmpty())
        return;
    console.print(LeftBehindWording::label().toUpper());
    QList<QStringList> table;
    // The map's keys are dropped, so the items of different entries form one continuous table.
    for (const QList<LeftBehindItem> &items : report.leftBehind) {
        for (const LeftBehindItem &item : items)
            table.append(
                {u"  "_s + item.path, LeftBehindWording::reason(item) + u". "_s + LeftBehindWording::next(item)});
    }
    console.table(table);
}

} // namespace RemovalText
