/*
 * Words a reset from the row's command, through the sheet where items are ticked, to the sentence
 * after the move. The sheet's summary reads an optional RemovalPlan, and the result reads a
 * RemovalReport together with the names of the apps that were to be reset. Two private helpers
 * supply the opening of the result sentence in each language, so that one app is named and several
 * are counted. The functions hold no state and can be called in any order.
 */
#include "Language/ResetWording.h"

#include "Language/Format.h"
#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace ResetWording {

namespace {

// Korean names take the object particle written both ways, as elsewhere in the window.
QString appsKo(const QStringList &apps)
{
    // first() needs a non-empty list, and the size test ensures it; an empty list takes the
    // counted form below.
    if (apps.size() == 1)
        return apps.first() + u"을(를)"_s;
    return u"앱 "_s + QString::number(apps.size()) + u"개를"_s;
}

// Includes the verb, because its number depends on the count: "Example was" or "2 apps were". The
// caller must continue with a participle such as "reset" or "not reset".
QString appsEn(const QStringList &apps)
{
    if (apps.size() == 1)
        return apps.first() + u" was"_s;
    return QString::number(apps.size()) + u" apps were"_s;
}

} // namespace

QString action()
{
    return L(u"초기화…"_s, u"Reset…"_s);
}

QString actionDescription()
{
    return L(u"앱은 두고, 앱이 다시 만드는 파일을 휴지통으로 보냅니다"_s,
        u"Keeps the app and moves the files it makes again to the Trash"_s);
}

QString sheetHeadline(const QString &name)
{
    return L(name + u"을(를) 초기화할까요?"_s, u"Reset "_s + name + u"?"_s);
}

QString sheetNote(const QString &name)
{
    return L(u"앱은 그대로 둡니다. 아래에서 고른 항목만 휴지통으로 보내며, "_s + name
            + u"은(는) 다음에 열 때 처음 설치한 것처럼 시작합니다."_s,
        u"The app stays where it is. Only the items ticked below move to the Trash, and "_s + name
            + u" starts as if newly installed the next time it opens."_s);
}

QString regenerableTitle()
{
    return L(u"앱이 다시 만드는 항목"_s, u"Made again by the app"_s);
}

QString appDataTitle()
{
    return L(u"앱의 데이터"_s, u"The app's data"_s);
}

QString appDataNote()
{
    return L(u"문서, 계정, 라이브러리가 들어 있을 수 있습니다. 잃어도 되는 것만 고르세요."_s,
        u"Documents, accounts and libraries may be kept here; tick only what you can lose."_s);
}

QString sharedTitle()
{
    return L(u"다른 앱과 함께 쓰는 항목"_s, u"Shared with another app"_s);
}

QString sharedNote(const QString &otherApp)
{
    return L(otherApp + u"도 쓰므로 그대로 둡니다"_s, u"Stays: "_s + otherApp + u" uses it too"_s);
}

QString tickedSummary(const std::optional<RemovalPlan> &plan)
{
    // An absent plan stands for nothing ticked. A plan that is present is summed up as it is, with
    // no second check for zero paths.
    if (!plan)
        return L(u"휴지통으로 보낼 항목을 고르세요"_s, u"Tick the items to move to the Trash"_s);
    const QString size = Format::bytes(plan->bytes);
    return L(u"항목 "_s + QString::number(plan->pathCount) + u"개, "_s + size + u"를 휴지통으로 보냅니다."_s,
        countEn(plan->pathCount, u"item"_s, u"items"_s) + u", "_s + size + u" will move to the Trash."_s);
}

QString confirm()
{
    return L(u"초기화"_s, u"Reset"_s);
}

QString quitFirst(const QString &name)
{
    return L(name + u"이(가) 실행 중입니다. 초기화하려면 먼저 종료하세요"_s,
        name + u" is running; quit it first to reset it"_s);
}

QString nothingToReset(const QString &name)
{
    return L(name + u"에는 초기화할 항목이 없습니다"_s, name + u" has nothing to reset"_s);
}

QString protectedApp(const QString &name)
{
    return L(name + u"은(는) 보호한 앱이라 초기화하지 않습니다"_s, name + u" is protected and is not reset"_s);
}

// Judges success by the trashed paths alone: one moved item is enough for the apps to be called
// reset, and skipped items are not mentioned here.
QString resultHeadline(const QStringList &apps, const RemovalReport &report, qint64 bytes)
{
    const qint64 trashed = report.trashed.size();
    if (trashed == 0) {
        // For one app this reads "Nothing was moved to the Trash; Example was not reset", with the
        // helper's verb in the middle.
        return L(u"휴지통으로 보낸 항목이 없어 "_s + appsKo(apps) + u" 초기화하지 못했습니다"_s,
            u"Nothing was moved to the Trash; "_s + appsEn(apps) + u" not reset"_s);
    }
    const QString size = Format::bytes(bytes);
    // Two apps and 4 trashed items read "2 apps were reset: 4 items, " and then the size. The
    // items are counted over all the apps together, not per app.
    return L(appsKo(apps) + u" 초기화했습니다. 항목 "_s + QString::number(trashed) + u"개, "_s + size
            + u"를 휴지통으로 보냈습니다."_s,
        appsEn(apps) + u" reset: "_s + countEn(trashed, u"item"_s, u"items"_s) + u", "_s + size
            + u" moved to the Trash."_s);
}

} // namespace ResetWording
