/*
 * Builds the app list's sentences from plain values: names, counts and folder lists that the
 * caller has already worked out. The functions are stateless and pass a Korean and an English text
 * to L, which returns the one for the current language. Names and numbers are joined in by
 * concatenation, so a "%1" inside an app's name stays as it is. The number of months comes from
 * UnusedPolicy, which keeps the wording in step with that constant.
 */
#include "Language/ListWording.h"

#include "Language/Lang.h"
#include "Model/UnusedPolicy.h"

using namespace Qt::StringLiterals;

namespace ListWording {

QString running()
{
    return L(u"실행 중"_s, u"Running"_s);
}

QString inBackground()
{
    return L(u"백그라운드에서 사용 중"_s, u"In use in the background"_s);
}

QString protectedApp()
{
    return L(u"보호됨"_s, u"Protected"_s);
}

QString protectedReason()
{
    return L(u"보호한 앱은 고를 수 없습니다. 보호를 해제하면 고를 수 있습니다"_s,
        u"Protected apps can't be picked; stop protecting it to pick it"_s);
}

QString protectedNotPicked(const QString &name)
{
    // The Korean particle depends on the last sound of the name, which is not known here, so both
    // forms are written.
    return L(name + u"은(는) 보호한 앱이라 고르지 않았습니다"_s, name + u" is protected, so it was not picked"_s);
}

QString protectedLeftOut(qint64 left, qint64 all)
{
    const QString count = QString::number(left);
    // Equal counts mean that nothing is left to pick, which needs its own sentence; the inner
    // choice is only about English number, "It is" for one app and "All are" for several.
    if (left == all)
        return L(u"모두 보호한 앱이라 고를 수 없습니다"_s,
            all == 1 ? u"It is protected, so it can't be picked"_s : u"All are protected, so none can be picked"_s);
    // Reached when some apps can still be picked: 1 of 5 gives "1 protected app will not be
    // picked", 2 of 5 "2 protected apps will not be picked".
    return L(u"보호한 앱 "_s + count + u"개는 고르지 않습니다"_s,
        countEn(left, u"protected app"_s, u"protected apps"_s) + u" will not be picked"_s);
}

QString selectAllDescription(qint64 pickable, qint64 all)
{
    if (pickable == all)
        return L(u"오래 안 쓴 앱을 모두 고릅니다"_s, u"Picks every app that has not been used for a long time"_s);
    // The English noun follows `all`, not `pickable`: 3 and 5 give "Picks 3 of the 5 apps", 0 and
    // 1 give "Picks 0 of the 1 app".
    return L(u"오래 안 쓴 앱 "_s + QString::number(all) + u"개 중 보호하지 않은 "_s + QString::number(pickable)
            + u"개를 고릅니다"_s,
        u"Picks "_s + QString::number(pickable) + u" of the "_s + countEn(all, u"app"_s, u"apps"_s)
            + u" not used for a long time; the protected ones stay out"_s);
}

QString protectAction(bool isProtected)
{
    return isProtected ? L(u"보호 해제"_s, u"Stop protecting"_s) : L(u"보호하기"_s, u"Protect"_s);
}

QString protectionChanged(const QString &name, bool isProtected)
{
    return isProtected ? L(name + u"은(는) 이제 보호됩니다"_s, name + u" is now protected"_s)
                       : L(name + u"은(는) 이제 보호되지 않습니다"_s, name + u" is no longer protected"_s);
}

QString cannotProtect(const QString &name)
{
    return L(name + u"은(는) 번들 식별자가 없어 보호할 수 없습니다"_s,
        name + u" has no bundle identifier, so it can't be protected"_s);
}

QString quitOutcome(const QString &name, int asked)
{
    // The count is only compared with zero; one process or several give the same sentence below.
    if (asked == 0)
        return L(name + u"을(를) 종료하지 않았습니다: 이 사용자가 실행한 프로세스가 없습니다"_s,
            name + u" was not asked to quit: no process of it runs as you"_s);
    return L(name + u"에 종료를 요청했습니다"_s, u"Asked "_s + name + u" to quit"_s);
}

QString unreadableFolders(const QStringList &folders)
{
    // The folders are joined outside L because the list reads the same in both languages. The
    // sentence ends in a colon, so it expects at least one folder.
    return L(u"앱 폴더를 읽지 못해 그 안의 앱은 목록에 없습니다: "_s,
               u"Some app folders could not be read, so the apps in them are not listed: "_s)
        + folders.join(u", "_s);
}

QString cannotTellGone(const QStringList &folders)
{
    return L(u"어떤 앱이 지워졌는지 알 수 없습니다. 읽지 못한 앱 폴더: "_s,
               u"Can't tell which apps are gone: these app folders could not be read: "_s)
        + folders.join(u", "_s);
}

QString unusedHeadline(qint64 apps)
{
    const QString months = QString::number(UnusedPolicy::thresholdMonths);
    return L(months + u"개월 넘게 안 쓴 앱 "_s + QString::number(apps) + u"개"_s,
        countEn(apps, u"app"_s, u"apps"_s) + u" not used for "_s + months + u"+ months"_s);
}

QString noUnusedApps()
{
    const QString months = QString::number(UnusedPolicy::thresholdMonths);
    return L(months + u"개월 넘게 안 쓴 앱이 없습니다"_s, u"No apps unused for "_s + months + u"+ months"_s);
}

QString noMatches()
{
    return L(u"찾는 앱이 없습니다"_s, u"No apps match"_s);
}

} // namespace ListWording
