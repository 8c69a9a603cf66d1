/*
 * Builds the sheet that asks before a removal, from its own copy of the plan. Every text is worked
 * out once, in the constructor, and the buttons only emit cancelled or confirmed: nothing in this
 * code moves a file.
 */
#include "Views/ConfirmSheet.h"

#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Language/Lang.h"
#include "Language/LeftBehindWording.h"
#include "Language/RemovalWording.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int width = 420;
}
} // namespace

ConfirmSheet::ConfirmSheet(const RemovalPlan &plan, QWidget *parent)
    : SheetView(Config::width, parent)
    , m_plan(plan)
    , m_headline(new UxLabel(RemovalWording::confirmHeadline(plan), UxTextStyle::headline, uxInk(), this))
    , m_names(new UxLabel(RemovalWording::confirmNames(plan), UxTextStyle::body, uxBody(), this))
    , m_note(new UxLabel(RemovalWording::confirmNote(), UxTextStyle::callout, uxMuted(), this))
    , m_cancel(new UxButton(UxButton::Style::secondary, L(u"취소"_s, u"Cancel"_s), this))
    , m_confirm(new UxButton(UxButton::Style::accent, RemovalWording::moveToTrash(), this))
{
    // The order here is the order from top to bottom; the line on what stops, if there is one,
    // comes after the note.
    for (UxLabel *label : {m_headline, m_names, m_note}) {
        label->setWordWrap(true);
        stack()->addWidget(label);
    }
    // Said before the user confirms: moving a bundle ends the helpers running from it, and a job
    // whose file moves is stopped.
    if (const QString stops = LeftBehindWording::confirmStops(plan); !stops.isEmpty()) {
        // Made only when there is something to say, so m_stops is null otherwise and has to be
        // checked before use.
        m_stops = new UxLabel(stops, UxTextStyle::callout, uxMuted(), this);
        m_stops->setWordWrap(true);
        stack()->addWidget(m_stops);
    }
    addButtonRow(m_cancel, m_confirm);
    setAccessibleName(m_headline->text());
    setAccessibleDescription(m_stops ? m_note->text() + u' ' + m_stops->text() : m_note->text());
    connect(m_cancel, &QAbstractButton::clicked, this, &ConfirmSheet::cancelled);
    connect(m_confirm, &QAbstractButton::clicked, this, &ConfirmSheet::confirmed);
}
