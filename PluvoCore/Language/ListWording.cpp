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
