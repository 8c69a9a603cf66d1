/*
 * Turns the outcome of a removal into text about what stayed on disk and what was stopped. An
 * item's reason drives four answers (why it stayed, what to do next, its key, whether it is still
 * in place), so a new reason needs a case in each switch and a look at isInPlace. The stop
 * sentences read a RemovalPlan before the move or a RemovalReport after it. No state is kept here:
 * the sentences take their language from Lang::current() when they are called, so a text already
 * built does not follow a later change.
 */
#include "Language/LeftBehindWording.h"

#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace {

// The confirmation's word that running helpers end and moved jobs stop.
QString confirmStopsHelpers()
{
    return L(u"실행 중인 보조 프로세스는 옮기기 전에 끝내고, 옮긴 로그인 작업도 멈춥니다."_s,
        u"Helper processes of these apps that are running end before the move, and the background jobs that move "
        u"are stopped."_s);
}

} // namespace

namespace LeftBehindWording {

using Reason = LeftBehindItem::Reason;

QString label()
{
    return L(u"남겨 둔 항목"_s, u"Left behind"_s);
}

QString reason(const LeftBehindItem &item)
{
    switch (item.reason) {
    case Reason::needsAdministrator:
        return L(
            u"시스템 Library에 있어 관리자 권한이 필요합니다"_s, u"In the system Library: needs an administrator"_s);
    case Reason::shared:
        // The name is filled in after L has chosen the language, so both texts must carry %1.
        return L(u"%1 앱과 함께 쓰는 항목입니다"_s, u"Shared with %1"_s).arg(item.sharedWith);
    case Reason::unticked:
        return L(u"선택을 해제한 항목입니다"_s, u"You unticked it"_s);
    case Reason::relatedNotChosen:
        return L(u"관련 항목이지만 고르지 않았습니다"_s, u"A related item you did not choose"_s);
    case Reason::excluded:
        return L(u"다시 제안하지 않기로 한 항목입니다"_s, u"You chose never to be offered this item"_s);
    case Reason::keptBySafetyRule:
        return L(u"안전 규칙에 따라 그대로 두었습니다"_s, u"Kept by a safety rule"_s);
    case Reason::stillListed:
        return L(u"휴지통을 비울 때까지 시스템 설정에 보일 수 있습니다"_s,
            u"May still be listed in System Settings until the Trash is emptied"_s);
    }
    // The switch has no default, so a compiler that warns about enums can point out an unhandled
    // reason; a value outside the enumeration ends here with an empty text.
    return {};
}

QString next(const LeftBehindItem &item)
{
    switch (item.reason) {
    case Reason::needsAdministrator:
        return L(u"Finder에서 보고 직접 휴지통으로 옮기세요. 관리자 암호를 물어봅니다."_s,
            u"Show it in Finder and move it to the Trash yourself; you will be asked for an administrator's password."_s);
    case Reason::shared:
        // Each text holds %1 twice and one arg() fills both, because QString::arg replaces every
        // occurrence of the lowest-numbered marker.
        return L(u"%1 앱이 쓰는 동안은 그대로 두세요. %1 앱도 지우면 함께 옮길 수 있습니다."_s,
            u"Keep it while %1 uses it; remove %1 too to let it go."_s)
            .arg(item.sharedWith);
    case Reason::unticked:
    case Reason::relatedNotChosen:
        return L(u"필요 없으면 Finder에서 보고 직접 휴지통으로 옮기세요."_s,
            u"If you no longer need it, show it in Finder and move it to the Trash yourself."_s);
    case Reason::excluded:
        return L(u"제외 목록에서 빼면 다음에 다시 보여 드립니다."_s,
            u"Take it off the exclusions to have it offered again."_s);
    case Reason::keptBySafetyRule:
        return L(u"Pluvo는 옮기지 않습니다. 확실할 때만 직접 옮기세요."_s,
            u"Pluvo does not move it; move it yourself only if you are sure."_s);
    case Reason::stillListed:
        return L(u"휴지통을 비우세요. 그때까지 시스템 설정 > 일반 > 로그인 항목 및 확장 프로그램(Login Items & "
                 u"Extensions)에 "
                 u"남아 있을 수 있습니다."_s,
            u"Empty the Trash; until then it may still appear in System Settings > General > Login Items & "
            u"Extensions."_s);
    }
    return {};
}

// The strings are fixed and do not pass through L, so JSON output is the same in either language.
// Renaming an enumerator must leave its string as it is.
QString key(Reason reason)
{
    switch (reason) {
    case Reason::needsAdministrator:
        return u"needsAdministrator"_s;
    case Reason::shared:
        return u"shared"_s;
    case Reason::unticked:
        return u"unticked"_s;
    case Reason::relatedNotChosen:
        return u"relatedNotChosen"_s;
    case Reason::excluded:
        return u"excluded"_s;
    case Reason::keptBySafetyRule:
        return u"keptBySafetyRule"_s;
    case Reason::stillListed:
        return u"stillListed"_s;
    }
    return {};
}

// Works by exclusion: a reason added later counts as in place unless it is named here too.
bool isInPlace(const LeftBehindItem &item)
{
    return item.reason != Reason::stillListed;
}

// Adds the sizes of two lists without looking for duplicates, so it relies on them not
// overlapping: 2 ended helpers and 1 stopped job give "Stopped 3 background processes of the
// removed apps."
QString stoppedNote(const RemovalReport &report)
{
    // A helper that was also a moved job's program ended before the move, and is counted once.
    const qsizetype count = report.endedHelpers.size() + report.stoppedJobs.size();
    if (count == 0)
        return {};
    return L(u"지운 앱의 백그라운드 프로세스 "_s + QString::number(count) + u"개를 멈췄습니다."_s,
        u"Stopped "_s + countEn(count, u"background process"_s, u"background processes"_s)
            + u" of the removed apps."_s);
}

QString confirmStopsJobs()
{
    return L(u"옮긴 로그인 작업은 멈춥니다."_s, u"The background jobs that move are stopped."_s);
}

QString confirmStops(const RemovalPlan &plan)
{
    // The app test comes first because the helpers' sentence also mentions the stopped jobs, so a
    // plan that moves both an app and a job needs only that one.
    if (plan.movesAnApp())
        return confirmStopsHelpers();
    return plan.movesAJob() ? confirmStopsJobs() : QString();
}

QString putBackRestartsNothing()
{
    return L(
        u"되돌려 놓아도 멈춘 작업과 보조 프로세스는 다시 시작하지 않습니다. 다음 로그인이나 앱을 열 때 시작됩니다."_s,
        u"Putting back restarts nothing that was stopped; jobs and helpers start again at your next login or when you "
        u"open the app."_s);
}

} // namespace LeftBehindWording
