#include "Language/ListWording.h"

#include "Language/Lang.h"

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

} // namespace ListWording
