/*
 * Builds the permission sheet from a title, two paragraphs and a row of two buttons, and turns the
 * clicks into the signals its owner listens to. All texts are chosen in the constructor, so a
 * later change of language does not reach a sheet that already exists. The sheet neither checks
 * the permission nor hides itself.
 */
#include "Views/AccessView.h"

#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Language/Lang.h"

#include <QDesktopServices>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int width = 440;
}
} // namespace

AccessView::AccessView(QWidget *parent)
    : SheetView(Config::width, parent)
    , m_title(new UxLabel(L(u"전체 디스크 접근 권한을 켜 주세요"_s, u"Turn on Full Disk Access"_s),
          uxFont(UxTextStyle::title3, QFont::Bold), uxInk(), this))
    , m_later(new UxButton(UxButton::Style::secondary, L(u"나중에"_s, u"Later"_s), this))
    , m_openSettings(new UxButton(UxButton::Style::accent, L(u"설정 열기"_s, u"Open Settings"_s), this))
{
    auto *why
        = new UxLabel(L(u"앱이 남긴 파일 일부는 macOS가 보호하는 위치에 있습니다. 권한이 있어야 그 위치까지 찾아서 "
                        u"함께 지울 수 있습니다."_s,
                          u"Some files apps leave behind sit in locations macOS protects. With this permission "
                          u"Pluvo can find and remove those too."_s),
            UxTextStyle::body, uxBody(), this);
    auto *where = new UxLabel(L(u"시스템 설정 > 개인정보 보호 및 보안 > 전체 디스크 접근 권한에서 Trellow Pluvo를 켜면 "
                                u"됩니다. 켜지 않아도 쓸 수 있고, 그 경우 일부 위치는 확인하지 않습니다."_s,
                                  u"In System Settings > Privacy & Security > Full Disk Access, turn on Trellow Pluvo. "
                                  u"It works without it; some locations are then left unchecked."_s),
        UxTextStyle::callout, uxMuted(), this);
    // The order of this list is the order from top to bottom. Wrapping is needed because the
    // sentences are far longer than the fixed width of the sheet.
    for (UxLabel *label : {m_title, why, where}) {
        label->setWordWrap(true);
        stack()->addWidget(label);
    }
    addButtonRow(m_later, m_openSettings);
    // Taken from the labels, so that a screen reader announces the words shown, in the same
    // language.
    setAccessibleName(m_title->text());
    setAccessibleDescription(why->text());

    connect(m_later, &QAbstractButton::clicked, this, &AccessView::later);
    connect(m_openSettings, &QAbstractButton::clicked, this, [this] {
        // Without a handler for the scheme (any system but macOS) nothing opens; the sheet stays as it is.
        QDesktopServices::openUrl(settingsUrl());
        Q_EMIT openSettings();
    });
}

QUrl AccessView::settingsUrl()
{
    // The part after the question mark selects the page within the privacy settings.
    return QUrl(u"x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"_s);
}
