/*
 * Turns the result of an update check into the alert shown for it. `alert` picks the text by
 * `kind` and fills in the versions or the detail that the check carries. The outcomes without an
 * answer go through `failure`, so they share one title and the warning style and differ only in
 * the informative text.
 */
#include "Platform/UpdateCopy.h"

#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace UpdateCopy {

namespace {

Alert failure(const QString &informative)
{
    return {
        .style = Alert::Style::warning,
        .message = L(u"업데이트를 확인하지 못했습니다"_s, u"Could not check for updates"_s),
        .informative = informative,
    };
}

} // namespace

QString checkMenu()
{
    return L(u"업데이트 확인\u2026"_s, u"Check for Updates\u2026"_s);
}

Alert alert(const UpdateCheck &check)
{
    switch (check.kind) {
    case UpdateCheck::Case::upToDate:
        return {
            .message = L(u"최신 버전을 사용하고 있습니다"_s, u"You\u2019re up to date"_s),
            .informative = L(u"Trellow Pluvo "_s + check.current + u"이(가) 가장 최신 버전입니다."_s,
                u"Trellow Pluvo "_s + check.current + u" is the newest version available."_s),
        };
    case UpdateCheck::Case::available: {
        // With version 2.1 found and 2.0 running, the English text reads "Trellow Pluvo 2.1 is
        // available — you have 2.0."
        Alert available {
            .message = L(u"새 버전이 있습니다"_s, u"A new version is available"_s),
            .informative = L(u"Trellow Pluvo "_s + check.version + u"을(를) 받을 수 있습니다. 지금 버전은 "_s
                    + check.current + u"입니다."_s,
                u"Trellow Pluvo "_s + check.version + u" is available \u2014 you have "_s + check.current + u'.'),
        };
        // Without a page there is nothing to open, so the alert keeps its default buttons. The
        // download button must stay first, as its position is what gives it its meaning.
        if (!check.page.isEmpty())
            available.buttons = {L(u"다운로드 페이지 열기"_s, u"Open Download Page"_s), L(u"나중에"_s, u"Later"_s)};
        return available;
    }
    case UpdateCheck::Case::unreachable:
        // Both languages end in an open parenthesis, so the detail and the closing one are added
        // once, after the language is chosen.
        return failure(
            L(u"업데이트 정보를 받지 못했습니다. 인터넷 연결을 확인한 뒤 다시 시도해 주세요. ("_s,
                u"The update information could not be downloaded. Check your internet connection and try again. ("_s)
            + check.detail + u')');
    case UpdateCheck::Case::malformed:
        return failure(L(u"받은 업데이트 정보를 읽을 수 없습니다. 나중에 다시 시도해 주세요."_s,
            u"The update information could not be read. Try again later."_s));
    case UpdateCheck::Case::timedOut:
        return failure(L(u"업데이트 서버가 제때 응답하지 않았습니다. 나중에 다시 시도해 주세요."_s,
            u"The update server did not answer in time. Try again later."_s));
    case UpdateCheck::Case::refused:
        return failure(L(u"업데이트 주소가 https가 아니어서 확인하지 않았습니다: "_s,
                           u"The update address does not use https, so it was not checked: "_s)
            + check.detail);
    }
    // Reached only by a value outside the enumerators. The switch has no `default`, so a compiler
    // can warn when a new case lacks its text.
    return failure(check.detail);
}

} // namespace UpdateCopy
