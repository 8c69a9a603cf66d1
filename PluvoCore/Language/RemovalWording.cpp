/*
 * Words a removal from the picks in the bottom bar, through the confirmation built from a
 * RemovalPlan, to the result built from a RemovalReport. Both headlines change their form when no
 * app moves, as with leftovers alone, and then count files instead. Sizes go through Format::bytes
 * and English counts through countEn, so units and plurals are decided there. Nothing is stored
 * between the stages: the result headline sees only the report and the byte count handed to it.
 */
#include "Language/RemovalWording.h"

#include "Language/Format.h"
#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace RemovalWording {

namespace Config {
// Limits the length of the confirmation; confirmNames uses it both to cut the list and to count
// the rest, so the two cannot disagree.
constexpr qsizetype shownNames = 6;
}

QString moveToTrash()
{
    return L(u"휴지통으로 보내기"_s, u"Move to Trash"_s);
}

QString pickedSummary(qint64 apps, qint64 bytes)
{
    // Zero or a negative count asks for a pick, and the byte count is then ignored.
    if (apps <= 0)
        return L(u"지울 앱을 고르세요"_s, u"Pick the apps to remove"_s);
    const QString size = Format::bytes(bytes);
    return L(
        u"앱 "_s + QString::number(apps) + u"개 · "_s + size, countEn(apps, u"app"_s, u"apps"_s) + u" · "_s + size);
}

QString findingFiles()
{
    return L(u"딸린 파일 찾는 중"_s, u"Finding files"_s);
}

QString movingToTrash()
{
    return L(u"휴지통으로 보내는 중"_s, u"Moving to the Trash"_s);
}

QString nothingTicked()
{
    return L(u"휴지통으로 보낼 항목이 선택되지 않았습니다"_s, u"Nothing is ticked to move to the Trash"_s);
}

QString confirmHeadline(const RemovalPlan &plan)
{
    const QString size = Format::bytes(plan.bytes);
    // Leftovers of removed apps, or files an app in the Trash left: no app moves, so none is counted.
    if (!plan.movesAnApp()) {
        // Counts the plan's paths as items and leaves apps out, so the sentence never opens with
        // "0 apps".
        return L(u"파일 "_s + QString::number(plan.pathCount) + u"개, "_s + size + u"를 휴지통으로 보냅니다."_s,
            countEn(plan.pathCount, u"item"_s, u"items"_s) + u", "_s + size + u" will move to the Trash."_s);
    }
    return L(u"앱 "_s + QString::number(plan.appCount()) + u"개, 파일 "_s + QString::number(plan.pathCount) + u"개, "_s
            + size + u"를 휴지통으로 보냅니다."_s,
        countEn(plan.appCount(), u"app"_s, u"apps"_s) + u", "_s + countEn(plan.pathCount, u"item"_s, u"items"_s)
            + u", "_s + size + u" will move to the Trash."_s);
}

QString confirmNames(const RemovalPlan &plan)
{
    // mid() returns what there is when the list is shorter than the limit, so a short or empty
    // list needs no check.
    QString names = plan.appNames.mid(0, Config::shownNames).join(u", "_s);
    // A signed difference: 8 names leave 2 and add " and 2 more", while 4 names give -2 and add
    // nothing.
    const qsizetype rest = plan.appNames.size() - Config::shownNames;
    if (rest > 0)
        names += L(u" 외 "_s + QString::number(rest) + u"개"_s, u" and "_s + QString::number(rest) + u" more"_s);
    return names;
}

QString confirmNote()
{
    return L(u"휴지통에서 되돌려 놓을 수 있습니다. 관리자 권한으로 설치된 앱은 Finder가 암호를 묻습니다."_s,
        u"You can put them back from the Trash. Finder asks for a password for apps installed by an administrator."_s);
}

// `bytes` is a separate argument and is not checked against the report; the caller must pass the
// size of what moved, not of what was planned.
QString resultHeadline(const RemovalReport &report, qint64 bytes)
{
    const qint64 trashed = report.trashed.size();
    const qint64 apps = report.removedApps.size();
    // Tested before the apps, so a report with no trashed path says that nothing moved, whatever
    // its app list holds.
    if (trashed == 0)
        return L(u"휴지통으로 보낸 항목이 없습니다"_s, u"Nothing was moved to the Trash"_s);
    const QString size = Format::bytes(bytes);
    // Once an app was removed, the sentence names apps and size only; the number of trashed paths
    // appears just in the form without apps.
    if (apps > 0) {
        return L(u"앱 "_s + QString::number(apps) + u"개, "_s + size + u"를 휴지통으로 보냈습니다."_s,
            countEn(apps, u"app"_s, u"apps"_s) + u", "_s + size + u" moved to the Trash."_s);
    }
    return L(u"파일 "_s + QString::number(trashed) + u"개, "_s + size + u"를 휴지통으로 보냈습니다."_s,
        countEn(trashed, u"item"_s, u"items"_s) + u", "_s + size + u" moved to the Trash."_s);
}

QString emptyTrashNote()
{
    return L(u"휴지통을 비우면 공간이 확보됩니다. 휴지통에서 되돌려 놓을 수도 있습니다."_s,
        u"Empty the Trash to free the space. You can also put things back from the Trash."_s);
}

QString notMovedLabel()
{
    return L(u"옮기지 못한 항목"_s, u"Not moved"_s);
}

QString skipText(const SkipReason &reason)
{
    switch (reason.kind) {
    case SkipReason::Case::appNotRemoved:
        return L(u"앱을 옮기지 못해 그대로 두었습니다"_s, u"Left in place: the app itself was not moved"_s);
    case SkipReason::Case::pluvoed:
        return L(u"이미 없어진 항목입니다"_s, u"Already gone"_s);
    case SkipReason::Case::appRunning:
        return L(u"앱이 실행 중이라 건너뛰었습니다"_s, u"Skipped: the app is running"_s);
    case SkipReason::Case::appProtected:
        return L(
            u"확인한 뒤에 보호한 앱이라 빼 두었습니다"_s, u"Left out: the app was protected after it was planned"_s);
    case SkipReason::Case::excluded:
        return L(u"다시 제안하지 않기로 한 항목이라 빼 두었습니다"_s,
            u"Left out: you chose never to be offered this item"_s);
    // Leaves the switch for the general sentence below, which also serves a kind the switch does
    // not know, so a skipped path never gets an empty line.
    case SkipReason::Case::rejected:
        break;
    }
    return L(u"안전 규칙에 걸려 건너뛰었습니다"_s, u"Skipped by a safety rule"_s);
}

} // namespace RemovalWording
