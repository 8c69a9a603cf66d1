/*
 * Supplies the texts for excluding an item from removal offers and for undoing that, each as a
 * Korean and English pair handed to L().
 */
#include "Language/ExclusionWording.h"

#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace ExclusionWording {

QString action()
{
    return L(u"이 항목은 다시 제안하지 않기"_s, u"Never offer this item"_s);
}

QString actionDescription()
{
    return L(u"이 항목과 그 안의 모든 것을 앞으로 지울 항목으로 제안하지 않습니다"_s,
        u"Keeps this item, and everything in it, out of every removal from now on"_s);
}

QString stayNote()
{
    return L(u"다시 제안하지 않기로 한 항목입니다"_s, u"You chose never to be offered this item"_s);
}

QString excludedNotice(const QString &shownPath)
{
    // Korean picks the particle by the final sound of the word before it, which a path leaves
    // unknown, so both forms are written.
    return L(shownPath + u"은(는) 다시 제안하지 않습니다"_s, u"Won't offer "_s + shownPath + u" again"_s);
}

QString includeAction()
{
    return L(u"다시 제안하기"_s, u"Offer again"_s);
}

QString includeDescription()
{
    return L(u"이 항목을 다시 제안하지 않을 항목 목록에서 뺍니다"_s,
        u"Takes this item off the list of items never to offer"_s);
}

QString includedNotice(const QString &shownPath)
{
    return L(shownPath + u"을(를) 다시 제안합니다"_s, u"Offering "_s + shownPath + u" again"_s);
}

} // namespace ExclusionWording
