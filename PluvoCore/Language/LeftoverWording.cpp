/*
 * Supplies the titles, notes and reasons shown with an app's leftover files, in the current
 * interface language. Fixed texts are simple pairs, while the others are chosen by the kind of
 * item or by the rule that matched it. Two functions switch over the same rules: one gives a short
 * tag for items that are only probably related, the other a fuller reason that includes the
 * matched key. A new rule therefore needs a decision in both.
 */
#include "Language/LeftoverWording.h"

#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace LeftoverWording {

QString appGroupTitle()
{
    return L(u"앱"_s, u"app"_s);
}

QString exactGroupTitle()
{
    return L(u"딸린 파일"_s, u"Files that go with it"_s);
}

QString nameMatchGroupTitle()
{
    return L(u"이름이 같은 폴더"_s, u"Folders with the same name"_s);
}

QString nameMatchNote()
{
    return L(u"이름 일치"_s, u"Name match"_s);
}

QString leftInPlaceTitle()
{
    return L(u"지우지 않는 항목"_s, u"Left in place"_s);
}

QString leftInPlaceNote(const LeftoverKind &kind)
{
    // `sharedWith` is used for this kind alone; any other kind gets the administrator sentence
    // below, so call this just for items that stay in place.
    if (kind.kind == LeftoverKind::Case::shared)
        return L(kind.sharedWith + u" 앱과 함께 씁니다"_s, u"Shared with "_s + kind.sharedWith);
    return L(u"직접 지워야 합니다 (관리자 권한 필요)"_s, u"Remove it yourself (needs an administrator)"_s);
}

QString permissionNotice()
{
    return L(u"전체 디스크 접근 권한이 없어 일부 위치를 확인하지 못했습니다"_s,
        u"Some locations were not checked: Full Disk Access is off"_s);
}

QString relatedGroupTitle()
{
    return L(u"관련 있어 보이는 항목"_s, u"Probably related"_s);
}

QString relatedNote()
{
    // The wording leaves the choice to the user, so it fits items that are not ticked beforehand.
    return L(u"이 앱의 것일 가능성이 높지만 확실하지 않습니다. 확인한 다음 선택하세요"_s,
        u"Likely this app's, but not certain: check before you tick them"_s);
}

QString relatedRuleNote(LeftoverReason::Rule rule)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added rule.
    switch (rule) {
    case LeftoverReason::Rule::identifierContinued:
        return L(u"비슷한 ID"_s, u"Similar identifier"_s);
    case LeftoverReason::Rule::sameMaker:
        return L(u"같은 개발사"_s, u"Same maker"_s);
    case LeftoverReason::Rule::sameTeam:
        return L(u"같은 개발자 팀"_s, u"Same team"_s);
    case LeftoverReason::Rule::makerFolder:
        return L(u"개발사 폴더"_s, u"Maker's folder"_s);
    case LeftoverReason::Rule::nameContinued:
        return L(u"비슷한 이름"_s, u"Similar name"_s);
    // These rules have no short tag and lead to the empty string below, which a caller should take
    // as nothing to show.
    case LeftoverReason::Rule::bundleIdentifier:
    case LeftoverReason::Rule::nestedBundleIdentifier:
    case LeftoverReason::Rule::applicationGroup:
    case LeftoverReason::Rule::teamPrefixed:
    case LeftoverReason::Rule::launchdJob:
    case LeftoverReason::Rule::nameMatch:
    case LeftoverReason::Rule::sharedWith:
        break;
    }
    return {};
}

QString reason(const LeftoverReason &reason)
{
    // The key is joined on after the language is chosen, so it reads the same in both: an
    // application group gives "App group: " and then the key. It is not checked for being empty,
    // in which case the text would end in the colon and space.
    const QString key = u": "_s + reason.key;
    switch (reason.rule) {
    case LeftoverReason::Rule::bundleIdentifier:
        return L(u"번들 ID가 같습니다"_s, u"Bundle identifier"_s) + key;
    case LeftoverReason::Rule::nestedBundleIdentifier:
        return L(u"앱 안에 든 번들의 ID가 같습니다"_s, u"Identifier of a bundle inside the app"_s) + key;
    case LeftoverReason::Rule::applicationGroup:
        return L(u"앱 그룹이 같습니다"_s, u"App group"_s) + key;
    case LeftoverReason::Rule::teamPrefixed:
        // The parentheses of the call close before the key is added, so the Korean text gets it as
        // well as the English one.
        return L(u"개발자 팀 접두어를 붙인 앱의 ID입니다"_s, u"The app's identifier behind a developer team prefix"_s)
            + key;
    case LeftoverReason::Rule::launchdJob:
        return L(u"이 앱을 가리키는 백그라운드 작업입니다"_s, u"A background job that names this app"_s) + key;
    case LeftoverReason::Rule::nameMatch:
        return L(u"앱과 이름이 같습니다"_s, u"Named like the app"_s) + key;
    case LeftoverReason::Rule::identifierContinued:
        return L(u"앱의 ID로 시작합니다"_s, u"Begins with the app's identifier"_s) + key;
    case LeftoverReason::Rule::sameMaker:
        return L(u"같은 개발사의 다른 ID입니다"_s, u"Another identifier of the app's maker"_s) + key;
    case LeftoverReason::Rule::sameTeam:
        return L(u"앱과 개발자 팀이 같습니다"_s, u"The app's developer team"_s) + key;
    case LeftoverReason::Rule::makerFolder:
        return L(u"앱 개발사의 폴더입니다"_s, u"The folder of the app's maker"_s) + key;
    case LeftoverReason::Rule::nameContinued:
        return L(u"앱 이름으로 시작합니다"_s, u"Begins with the app's name"_s) + key;
    // This rule leaves the switch for the return at the end, which also gives the function a
    // result for a value outside the listed ones.
    case LeftoverReason::Rule::sharedWith:
        break;
    }
    return L(u"다른 앱도 이 항목을 씁니다"_s, u"Another app claims it too"_s) + key;
}

} // namespace LeftoverWording
