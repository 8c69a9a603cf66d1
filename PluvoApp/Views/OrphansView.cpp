/*
 * Lists files grouped by identifier, each with a box to tick, and turns the ticked ones into a
 * removal plan. One stack shows the spinner, a text or the list; the owner calls `setSearching`,
 * then `setGroups` or `setCannotTell` with the outcome. The lines are disposable: `rebuild`
 * deletes them and builds them again from `m_groups`, `m_sizes`, `m_ticked` and `m_excluded`, and
 * ticking a line writes back to `m_ticked`. Removing, excluding and including are only requested
 * through signals; the owner acts on them and passes a changed exclusion list back through
 * `setExcluded`.
 */
#include "Views/OrphansView.h"

#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxFigLabel.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Design/UxSpinner.h"
#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/LeftoverWording.h"
#include "Language/ListWording.h"
#include "Leftovers/OrphanFinder.h"
#include "Model/PlanVetting.h"
#include "Platform/OrphanSearch.h"
#include "Views/BarFrame.h"
#include "Views/Hairline.h"
#include "Views/PathLine.h"
#include "Views/ScrollBarLook.h"
#include "Views/ScrollPane.h"
#include "Views/StayingLine.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int padding = 18;
constexpr int spacing = 14;
constexpr int titleGap = 6;
} // namespace Config

// Shared by the constructor and `setGroups`, which has to put this text back after `setCannotTell`
// has replaced it.
QString noLeftovers()
{
    return L(u"지운 앱이 남긴 파일이 없습니다"_s, u"No leftovers of removed apps were found"_s);
}

} // namespace

OrphansView::OrphansView(QString home, QWidget *parent)
    : QWidget(parent)
    , m_home(std::move(home))
    , m_content(new QStackedWidget(this))
    , m_spinnerPage(new QWidget(m_content))
    , m_empty(new UxLabel(noLeftovers(), UxTextStyle::body, uxMuted(), this))
    , m_back(nullptr)
    , m_remove(nullptr)
{
    // Set first, since the title and the scroll pane below read it back through
    // `accessibleName()`.
    setAccessibleName(L(u"지운 앱이 남긴 파일"_s, u"Leftovers of removed apps"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *intro = new QWidget(this);
    auto *introColumn = new QVBoxLayout(intro);
    introColumn->setContentsMargins(Config::padding, Config::padding, Config::padding, Config::padding);
    introColumn->setSpacing(Config::spacing);
    auto *title = new UxLabel(accessibleName(), UxTextStyle::headline, uxInk(), intro);
    introColumn->addWidget(title);
    auto *note = new UxLabel(
        L(u"더 이상 설치되어 있지 않은 앱의 식별자로 이름 붙은 파일입니다. 확실하지 않으니 하나씩 확인하고 "
          u"고르세요."_s,
            u"Files named by identifiers of apps that are no longer installed. Nothing is "
            u"certain here: look at each one before you tick it."_s),
        UxTextStyle::callout, uxMuted(), intro);
    note->setWordWrap(true);
    introColumn->addWidget(note);
    layout->addWidget(intro);
    layout->addWidget(new Hairline(Qt::Horizontal, this));

    auto *spinner = new QVBoxLayout(m_spinnerPage);
    spinner->addWidget(new UxSpinner(UxSpinner::Size::regular, m_spinnerPage), 0, Qt::AlignCenter);
    // The order in which the three pages are added fixes their indexes: spinner 0, text 1, list 2.
    // `setGroups` picks 1 or 2 by number.
    m_content->addWidget(m_spinnerPage);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_content->addWidget(m_empty);
    m_scroll = new ScrollPane(m_content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The pane's own background shows through, as under the detail pane's sections.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBarLook::apply(*m_scroll);
    m_scroll->setAccessibleName(accessibleName());
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_scroll->setWidget(m_list);
    // `setWidget` turns the widget's background fill on, so turning it off has to come after that
    // call.
    m_list->setAutoFillBackground(false);
    m_content->addWidget(m_scroll);
    layout->addWidget(m_content, 1);

    // The same bar as under the panes, after the items, so that Tab and a screen reader reach
    // the items before the buttons that act on them.
    auto *bar = new BarFrame(this);
    m_back = new UxButton(UxButton::Style::secondary, L(u"목록으로 돌아가기"_s, u"Back to the list"_s), bar);
    m_remove = new UxButton(UxButton::Style::accent, L(u"휴지통으로 보내기"_s, u"Move to Trash"_s), bar);
    bar->row()->addWidget(m_back, 0, Qt::AlignVCenter);
    bar->row()->addStretch(1);
    bar->row()->addWidget(m_remove, 0, Qt::AlignVCenter);
    layout->addWidget(bar);
    connect(m_back, &QAbstractButton::clicked, this, &OrphansView::back);
    // The plan is made at the click, from the ticks and exclusions of that moment; without a plan
    // no signal goes out.
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<RemovalPlan> planned = plan())
            Q_EMIT removeRequested(*planned);
    });
    setSearching();
}

bool OrphansView::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        ScrollBarLook::apply(*m_scroll);
    return QWidget::event(event);
}

void OrphansView::setSearching()
{
    m_content->setCurrentWidget(m_spinnerPage);
    m_remove->setEnabled(false);
}

// No flag is kept for this: the page on show is the state, so switching to another page is what
// ends the search.
bool OrphansView::isSearching() const
{
    return m_content->currentWidget() == m_spinnerPage;
}

// The ticks are cleared before the rebuild because `buildGroup` reads them; a path ticked in an
// earlier result therefore comes back unticked. Text and colour are reset even when the list is
// shown, as `setCannotTell` may have changed them.
void OrphansView::setGroups(QList<OrphanGroup> groups, QMap<QString, qint64> sizes)
{
    m_groups = std::move(groups);
    m_sizes = std::move(sizes);
    m_ticked.clear();
    rebuild();
    m_empty->setText(noLeftovers());
    m_empty->setColor(uxMuted());
    m_content->setCurrentIndex(m_groups.isEmpty() ? 1 : 2);
}

// An equal list returns early and keeps the line widgets. Otherwise the rebuild drops the ticks of
// items that are now excluded, so a ticked item that is excluded and later offered again comes
// back unticked.
void OrphansView::setExcluded(QStringList excluded)
{
    if (excluded == m_excluded)
        return;
    m_excluded = std::move(excluded);
    rebuild();
}

// Deletes the lines at once, so pointers taken earlier from `pathLines()` or `stayingLines()` must
// not be used after this runs.
void OrphansView::rebuild()
{
    m_lines.clear();
    m_staying.clear();
    // Deleting a layout item leaves its widget alive, so both are deleted. The stretch at the end
    // has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Walks a copy, because removing from the set being iterated would invalidate the loop. It
    // runs before the groups are built, so that the lines and the remove button see only the ticks
    // that remain.
    for (const QString &path : QSet<QString>(m_ticked)) {
        if (PlanVetting::isExcluded(path, m_excluded))
            m_ticked.remove(path);
    }
    for (const OrphanGroup &group : std::as_const(m_groups)) {
        // A hairline goes between groups, not above the first: the first group finds a count of 0,
        // the second finds 1 and adds a line and itself, the third finds 3.
        if (m_listLayout->count() > 0)
            m_listLayout->addWidget(new Hairline(Qt::Horizontal));
        m_listLayout->addWidget(buildGroup(group));
    }
    m_listLayout->addStretch(1);
    // The items were built after the bar: Tab goes through them first.
    const QList<QWidget *> inList = m_list->findChildren<QWidget *>();
    // Searches backwards for the last widget in the list that takes Tab focus and chains the two
    // buttons after it. With no such widget the order stays as it was.
    const auto last = std::find_if(
        inList.crbegin(), inList.crend(), [](const QWidget *widget) { return widget->focusPolicy() & Qt::TabFocus; });
    if (last != inList.crend()) {
        QWidget::setTabOrder(*last, m_back);
        QWidget::setTabOrder(m_back, m_remove);
    }
    m_remove->setEnabled(!m_ticked.isEmpty());
}

// `setGroups` comes first: with no groups it selects the text page, but it also resets the text
// and colour that are then replaced here.
void OrphansView::setCannotTell(const QStringList &folders)
{
    setGroups({}, {});
    m_empty->setText(ListWording::cannotTellGone(folders));
    m_empty->setColor(uxDanger());
}

QWidget *OrphansView::buildGroup(const OrphanGroup &group)
{
    // Laid out as a section of the detail pane: the name and size, then the group under its label.
    auto *box = new QWidget;
    auto *section = new QVBoxLayout(box);
    section->setContentsMargins(Config::padding, Config::padding, Config::padding, Config::padding);
    section->setSpacing(Config::spacing);
    auto *header = new QHBoxLayout;
    header->addWidget(
        new UxLabel(group.identifier, uxFont(UxTextStyle::title3, QFont::Bold), uxInk(), box), 0, Qt::AlignBaseline);
    header->addStretch(1);
    header->addWidget(
        new UxLabel(Format::bytes(OrphanFinder::bytesOf(group, m_sizes)), UxTextStyle::title3, uxInk(), box), 0,
        Qt::AlignBaseline);
    section->addLayout(header);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    section->addLayout(column);
    auto *title = new UxFigLabel(LeftoverWording::exactGroupTitle().toUpper(), box);
    title->setContentsMargins(0, 0, 0, Config::titleGap);
    column->addWidget(title);
    for (const OrphanItem &item : group.items) {
        const QString shown = Format::tildePath(item.url, m_home);
        // An excluded item gets a line without a tick handler and skips the rest, so it never
        // enters `m_lines`.
        if (PlanVetting::isExcluded(item.url, m_excluded)) {
            auto *staying = StayingLine::excluded(item.url, shown, m_excluded, box);
            connect(staying, &StayingLine::inclusionRequested, this, &OrphansView::inclusionRequested);
            column->addWidget(staying);
            m_staying.append(staying);
            continue;
        }
        auto *line = new PathLine(item.url, shown, {}, LeftoverWording::reason(item.reason), box);
        // Restores the tick after a rebuild, before the handler below is connected, so that this
        // cannot run it. A path without a known size counts as 0 bytes.
        line->setState(m_ticked.contains(item.url), m_sizes.value(item.url, 0));
        line->setExcludable(true);
        connect(line, &PathLine::exclusionRequested, this, &OrphansView::exclusionRequested);
        connect(line, &PathLine::checkedChanged, this, [this](const QString &path, bool checked) {
            if (checked)
                m_ticked.insert(path);
            else
                m_ticked.remove(path);
            m_remove->setEnabled(!m_ticked.isEmpty());
        });
        column->addWidget(line);
        m_lines.append(line);
    }
    return box;
}

// Tells the planner what to leave out rather than what to take. With A ticked, B unticked and C
// excluded, `unticked` holds only B, while C is covered by `m_excluded`, which is passed
// separately.
std::optional<RemovalPlan> OrphansView::plan() const
{
    QSet<QString> unticked;
    for (const OrphanGroup &group : m_groups) {
        for (const OrphanItem &item : group.items) {
            if (!m_ticked.contains(item.url) && !PlanVetting::isExcluded(item.url, m_excluded))
                unticked.insert(item.url);
        }
    }
    RemovalPlan plan = OrphanSearch::plan(m_groups, m_sizes, unticked, m_excluded);
    if (plan.requests.isEmpty())
        return std::nullopt;
    return plan;
}
