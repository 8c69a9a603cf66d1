/*
 * Shows one app's reset as grouped items in a scrolling list, above a summary and the two buttons.
 * The builder holds the ticks: lines start from its state and report changes to setTicked, which
 * writes them back and works out the summary and the confirm button from the resulting plan. The
 * sheet moves nothing itself; it signals the choice, and the listener reads plan().
 */
#include "Views/ResetSheet.h"

#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Design/UxFigLabel.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/LeftoverWording.h"
#include "Language/ResetWording.h"
#include "Views/PathLine.h"
#include "Views/StayingLine.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int width = 520;
constexpr int listHeight = 300;
constexpr int titleGap = 6;
constexpr int groupGap = 10;
} // namespace Config

} // namespace

// `m_builder` is declared before the labels, so it is already filled when the headline reads the
// app's name from it. The parameter has been moved from by then and must not be read.
ResetSheet::ResetSheet(ResetPlanBuilder builder, const QString &home, QWidget *parent)
    : SheetView(Config::width, parent)
    , m_builder(std::move(builder))
    , m_headline(
          new UxLabel(ResetWording::sheetHeadline(m_builder.row().app.name), UxTextStyle::headline, uxInk(), this))
    , m_summary(new UxLabel({}, uxFont(UxTextStyle::body), uxBody(), this))
    , m_cancel(new UxButton(UxButton::Style::secondary, L(u"취소"_s, u"Cancel"_s), this))
    , m_confirm(new UxButton(UxButton::Style::accent, ResetWording::confirm(), this))
{
    m_headline->setWordWrap(true);
    stack()->addWidget(m_headline);
    auto *note = new UxLabel(ResetWording::sheetNote(m_builder.row().app.name), UxTextStyle::callout, uxMuted(), this);
    note->setWordWrap(true);
    stack()->addWidget(note);

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order of these calls is the order on screen, and also the order in which pathLines() and
    // stayingLines() list their lines.
    addGroup(column, ResetPlanBuilder::Group::regenerable, ResetWording::regenerableTitle(), {}, home);
    addGroup(column, ResetPlanBuilder::Group::appData, ResetWording::appDataTitle(), ResetWording::appDataNote(), home);
    addGroup(column, ResetPlanBuilder::Group::shared, ResetWording::sharedTitle(), {}, home);
    addGroup(column, ResetPlanBuilder::Group::excluded, LeftoverWording::leftInPlaceTitle(), {}, home);
    // Takes the spare height when the list is short, so the rows stay together at the top.
    column->addStretch(1);
    addScrollingList(list, Config::listHeight, L(u"초기화할 항목"_s, u"Items to reset"_s));

    m_summary->setWordWrap(true);
    stack()->addWidget(m_summary);
    addButtonRow(m_cancel, m_confirm);
    setAccessibleName(m_headline->text());
    setAccessibleDescription(note->text());
    connect(m_cancel, &QAbstractButton::clicked, this, &ResetSheet::cancelled);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // Asked again at the click, so a listener to `confirmed` finds a plan to read.
        if (plan())
            Q_EMIT confirmed();
    });
    // Building the lines sends no tick changes, so this call gives the summary and the confirm
    // button their first state. The empty path means that no tick changes.
    setTicked({}, false);
}

// Goes through all the builder's items and keeps those of one group. The heading waits for the
// first match, so a group without items leaves no trace in the column.
void ResetSheet::addGroup(
    QLayout *column, ResetPlanBuilder::Group group, const QString &title, const QString &note, const QString &home)
{
    bool titled = false;
    for (const ResetPlanBuilder::Item &item : m_builder.items()) {
        if (item.group != group)
            continue;
        if (!titled) {
            auto *label = new UxFigLabel(title.toUpper(), this);
            // The gap above depends on what is already in the column, not on which group this is.
            // If the first group is empty, the next heading finds a count of 0 and starts flush;
            // after one heading and two lines the count is 3, and it gets 10 above and 6 below.
            label->setContentsMargins(0, column->count() > 0 ? Config::groupGap : 0, 0, Config::titleGap);
            column->addWidget(label);
            if (!note.isEmpty()) {
                auto *noteLabel = new UxLabel(note, UxTextStyle::caption, uxMuted(), this);
                noteLabel->setWordWrap(true);
                noteLabel->setContentsMargins(0, 0, 0, Config::titleGap);
                column->addWidget(noteLabel);
            }
            titled = true;
        }
        const QString shown = Format::tildePath(item.path, home);
        const QString reason = LeftoverWording::reason(item.reason);
        if (group == ResetPlanBuilder::Group::shared || group == ResetPlanBuilder::Group::excluded) {
            // Shown so the person sees it stays, with no box to tick.
            const QString why = group == ResetPlanBuilder::Group::shared ? ResetWording::sharedNote(item.sharedWith)
                                                                         : ExclusionWording::stayNote();
            auto *line = new StayingLine(item.path, shown, why, this);
            column->addWidget(line);
            m_staying.append(line);
            continue;
        }
        auto *line = new PathLine(item.path, shown, {}, reason, this);
        // Set before the connection below, so the starting tick is not reported back to the
        // builder it came from. The line is not made excludable, so it offers no context menu
        // here.
        line->setState(m_builder.isTicked(item.path), item.bytes);
        connect(line, &PathLine::checkedChanged, this, &ResetSheet::setTicked);
        column->addWidget(line);
        m_lines.append(line);
    }
}

// Every tick ends here, and the summary and button are derived anew each time rather than
// adjusted. When the last ticked item is unticked, plan() is empty and the confirm button is
// disabled.
void ResetSheet::setTicked(const QString &path, bool ticked)
{
    if (!path.isEmpty())
        m_builder.setTicked(path, ticked);
    const std::optional<RemovalPlan> planned = plan();
    m_summary->setText(ResetWording::tickedSummary(planned));
    m_confirm->setEnabled(planned.has_value());
    // Lets a screen reader on the button say what pressing it would move.
    m_confirm->setAccessibleDescription(m_summary->text());
}
