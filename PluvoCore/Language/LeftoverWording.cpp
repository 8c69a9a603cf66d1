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
    if (kind.kind == LeftoverKind::Case::shared)
        return L(kind.sharedWith + u" 앱과 함께 씁니다"_s, u"Shared with "_s + kind.sharedWith);
    return L(u"직접 지워야 합니다 (관리자 권한 필요)"_s, u"Remove it yourself (needs an administrator)"_s);
}

QString permissionNotice()
{
    return L(u"전체 디스크 접근 권한이 없어 일부 위치를 확인하지 못했습니다"_s,
        u"Some locations were not checked: Full Disk Access is off"_s);
}

} // namespace LeftoverWording
