/*
 * Turns the outcome of putting a removal back into sentences for the user. One function sums up
 * the whole report and another explains a single item that stayed behind; both switch on a kind
 * and add the recorded detail where the kind calls for it. The remaining texts are fixed labels
 * and notes around them.
 */
#include "Language/PutBackWording.h"

#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace PutBackWording {

QString buttonText()
{
    return L(u"되돌리기"_s, u"Put back"_s);
}

QString busyText()
{
    return L(u"되돌리는 중…"_s, u"Putting back…"_s);
}

QString headline(const PutBackReport &report)
{
    switch (report.kind) {
    case PutBackReport::Case::alreadyDone:
        return L(u"이미 되돌린 삭제입니다. 아무것도 옮기지 않았습니다"_s,
            u"This removal was already put back; nothing was moved"_s);
    case PutBackReport::Case::noRemoval:
        return L(u"되돌릴 삭제 기록이 없습니다"_s, u"There is no removal to put back"_s);
    case PutBackReport::Case::busy:
        return L(
            u"같은 삭제를 되돌리는 작업이 이미 실행 중입니다"_s, u"Another put back of the same removal is running"_s);
    // The whole journal was turned down here, unlike the refusal of a single item in
    // `problemText`. The detail is inserted as it stands in both languages.
    case PutBackReport::Case::refused:
        return L(u"삭제 기록을 따르지 않았습니다: "_s + report.detail,
            u"The removal journal was not followed: "_s + report.detail);
    // A finished run leaves the switch, since its sentence depends on how many items came back.
    case PutBackReport::Case::done:
        break;
    }
    // Counts only the items that did return. If 2 of 5 came back the headline says "2 items put
    // back in place." and does not mention the other 3, so they have to be shown separately.
    const qint64 count = report.putBack.size();
    if (count == 0)
        return L(u"되돌린 항목이 없습니다"_s, u"Nothing was put back"_s);
    return L(u"항목 "_s + QString::number(count) + u"개를 제자리로 되돌렸습니다."_s,
        countEn(count, u"item"_s, u"items"_s) + u" put back in place."_s);
}

QString placesOnlyNote()
{
    return L(u"이 삭제 기록은 항목의 신원을 기록하기 전에 쓰여, 항목의 위치만 확인했습니다"_s,
        u"This removal was journaled before items' identities were recorded; only their places were checked"_s);
}

QString notPutBackLabel()
{
    return L(u"되돌리지 못한 항목"_s, u"Not put back"_s);
}

QString problemText(const PutBackProblem &problem)
{
    switch (problem.kind) {
    case PutBackProblem::Case::notInTrash:
        return L(u"휴지통에 더 이상 없습니다"_s, u"No longer in the Trash"_s);
    case PutBackProblem::Case::placeTaken:
        return L(u"원래 자리에 다른 항목이 있어 그대로 두었습니다"_s,
            u"Left in the Trash: something else is at its place now"_s);
    // Differs from `notInTrash`: the item may well be in the Trash, but its location there is not
    // known, so the user is asked to do it by hand.
    case PutBackProblem::Case::placeUnknown:
        return L(u"Finder가 휴지통의 어디에 두었는지 알 수 없습니다. 휴지통에서 직접 되돌려 주세요"_s,
            u"Finder did not say where in the Trash it went; put it back from the Trash"_s);
    case PutBackProblem::Case::refused:
        return L(u"삭제 기록을 따르지 않고 그대로 두었습니다: "_s + problem.detail,
            u"Left as it is; the journal was not followed: "_s + problem.detail);
    // The general failure shares the final return, which also covers a value outside the listed
    // kinds. The detail stands in parentheses there, so it should be a short phrase.
    case PutBackProblem::Case::failed:
        break;
    }
    return L(
        u"되돌리지 못했습니다 ("_s + problem.detail + u')', u"It could not be put back ("_s + problem.detail + u')');
}

} // namespace PutBackWording
