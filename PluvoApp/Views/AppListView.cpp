/*
 * Assembles the list pane and keeps its widgets in step with the list model. Input from the filter
 * bar and the two buttons goes straight into the model. The item model then catches up and emits
 * `refreshed()`, and `refresh()` reads the model again to decide which parts are visible and what
 * they say. The stacked widget shows either the rows or the empty state, depending on the item
 * model's row count. Dropped files and quit requests take another way: they leave as signals and
 * change nothing here.
 */
#include "Views/AppListView.h"

#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Design/UxSpinner.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Model/AppListModel.h"
#include "Model/UnusedPolicy.h"
#include "Views/AppIconCache.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowsView.h"
#include "Views/FilterBar.h"
#include "Views/Hairline.h"
#include "Views/SortPicker.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int paddingX = 14;
constexpr int paddingY = 10;
constexpr int emptyTop = 32;
constexpr int emptySpacing = 10;
constexpr int hintPaddingY = 16;
} // namespace Config

} // namespace

// The order of the members matters: the icon cache must exist before the item model that takes a
// reference to it, and the item model before the rows view that dereferences it. The widgets and
// both helper objects are children of this pane, which deletes them.
AppListView::AppListView(AppListModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_icons(new AppIconCache(this))
    , m_items(new AppListItemModel(model, *m_icons, this))
    , m_filterBar(new FilterBar(this))
    , m_filterLine(new Hairline(Qt::Horizontal, this))
    , m_summaryLine(new Hairline(Qt::Horizontal, this))
    , m_content(new QStackedWidget(this))
    , m_rows(new AppRowsView(model, *m_items, this))
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_filterLine);
    // The builders also create the labels and buttons that the connections and `refresh()` below
    // dereference, so both must have run before the first `connect`.
    layout->addWidget(buildSummary());
    layout->addWidget(m_summaryLine);
    m_content->addWidget(m_rows);
    m_content->addWidget(buildEmptyState());
    // The stretch of 1 gives the leftover height to the rows or the empty state, so the bars above
    // keep their natural height.
    layout->addWidget(m_content, 1);

    m_filterBar->setAccessibleName(L(u"목록 필터"_s, u"List filter"_s));
    connect(m_filterBar, &FilterBar::filterChosen, &m_model, &AppListModel::setFilter);
    connect(m_selectAll, &QPushButton::clicked, &m_model, &AppListModel::selectAllUnused);
    connect(m_showAll, &QPushButton::clicked, &m_model, [this] { m_model.setFilter(ListFilter::all); });
    connect(m_rows, &AppRowsView::quitRequested, this, &AppListView::quit);
    connect(m_items, &AppListItemModel::refreshed, this, &AppListView::refresh);
    // Nothing has been signalled yet, so this first call fills the labels, which were built empty,
    // and picks the page to show.
    refresh();
}

QWidget *AppListView::buildSummary()
{
    m_summary = new QWidget(this);
    auto *row = new QHBoxLayout(m_summary);
    row->setContentsMargins(Config::paddingX, Config::paddingY, Config::paddingX, Config::paddingY);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Built without text, because the wording depends on counts that `refresh()` reads from the
    // model.
    m_summaryHeadline = new UxLabel({}, uxFont(UxTextStyle::callout, QFont::DemiBold), uxInk(), m_summary);
    m_summaryHeadline->setWordWrap(true);
    texts->addWidget(m_summaryHeadline);
    auto *sizeLine = new QHBoxLayout;
    sizeLine->setSpacing(6);
    m_summarySize = new UxLabel({}, UxTextStyle::caption, uxMuted(), m_summary);
    m_summarySpinner = new UxSpinner(UxSpinner::Size::mini, m_summary);
    sizeLine->addWidget(m_summarySize);
    sizeLine->addWidget(m_summarySpinner);
    sizeLine->addStretch(1);
    texts->addLayout(sizeLine);
    m_summaryProtected = new UxLabel({}, UxTextStyle::caption, uxMuted(), m_summary);
    m_summaryProtected->setWordWrap(true);
    texts->addWidget(m_summaryProtected);
    row->addLayout(texts, 1);
    m_selectAll = new UxButton(UxButton::Style::secondary, L(u"모두 선택"_s, u"Select all"_s), m_summary);
    row->addWidget(m_selectAll, 0, Qt::AlignVCenter);
    return m_summary;
}

QWidget *AppListView::buildEmptyState()
{
    m_empty = new QWidget(this);
    auto *column = new QVBoxLayout(m_empty);
    column->setContentsMargins(Config::paddingX, Config::emptyTop, Config::paddingX, 0);
    column->setSpacing(Config::emptySpacing);
    m_emptyText = new UxLabel({}, UxTextStyle::body, uxMuted(), m_empty);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    column->addWidget(m_emptyText);
    m_showAll = new UxButton(UxButton::Style::secondary, L(u"전체 보기"_s, u"Show all apps"_s), m_empty);
    column->addWidget(m_showAll, 0, Qt::AlignHCenter);
    m_emptyHint = new UxLabel(AppListItemModel::hintText(), UxTextStyle::caption, uxFaint(), m_empty);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    // The column already puts `emptySpacing` above the hint, so the top margin adds just the rest:
    // 16 - 10 = 6, which makes a gap of 16 in total.
    m_emptyHint->setContentsMargins(0, Config::hintPaddingY - Config::emptySpacing, 0, Config::hintPaddingY);
    column->addWidget(m_emptyHint);
    // Takes up the spare height, so the text, button and hint stay at the top instead of spreading
    // over the pane.
    column->addStretch(1);
    return m_empty;
}

// Reads the label itself. `refresh()` sets it only while there are no rows, so the result has
// meaning only then.
QString AppListView::emptyText() const
{
    return m_emptyText->text();
}

// Rebuilds what the pane shows from the model's present values, with no memory of the previous
// call, so it can run at any time after construction. It must run after the item model has caught
// up, because the choice of page depends on `appCount()`.
void AppListView::refresh()
{
    const bool searching = m_model.isSearching();
    const AppListModel::Counts counts = m_model.counts();
    m_filterBar->setState(m_model.filter(), counts.all, counts.unused);
    m_filterBar->sortPicker()->setSort(m_model.sort());
    // A search hides the filter bar together with its divider; hiding just one would leave a stray
    // line or two bars that run together.
    m_filterBar->setVisible(!searching);
    m_filterLine->setVisible(!searching);

    // The summary describes the unused filter, so it needs that filter, no search and at least one
    // unused app. With none, the empty state speaks instead.
    const bool showSummary = !searching && m_model.filter() == ListFilter::unused && counts.unused >= 1;
    m_summary->setVisible(showSummary);
    m_summaryLine->setVisible(showSummary);
    if (showSummary) {
        const AppListModel::Summary summary = m_model.unusedSummary();
        m_summaryHeadline->setText(ListWording::unusedHeadline(summary.apps));
        m_summarySize->setText(Format::bytes(summary.bytes));
        // The spinner stands beside the bytes while sizes are still being worked out, to show that
        // the total may yet change.
        m_summarySpinner->setVisible(m_model.isSizingUnused());
    }
    // The count beside the button stays every unused app, protected or not; what the button cannot
    // pick is said under it.
    const qint64 protectedUnused = m_model.protectedUnusedCount();
    // With 5 unused apps of which 2 are protected, 3 can be picked: the note appears and the
    // button stays enabled. With 2 of 2 protected the result is 0 and the button is disabled.
    const qint64 pickable = counts.unused - protectedUnused;
    m_summaryProtected->setVisible(protectedUnused > 0);
    // Clearing the text as well as hiding the label keeps an old count from being read through
    // `protectedNote()`.
    m_summaryProtected->setText(
        protectedUnused > 0 ? ListWording::protectedLeftOut(protectedUnused, counts.unused) : QString());
    m_selectAll->setAccessibleDescription(ListWording::selectAllDescription(pickable, counts.unused));
    // Having something to pick is not enough: the model must also be in its ready phase, so the
    // button is off in any other phase.
    m_selectAll->setEnabled(m_model.phase().kind == AppListPhase::Case::ready && pickable > 0);

    const bool empty = m_items->appCount() == 0;
    m_content->setCurrentWidget(empty ? m_empty : static_cast<QWidget *>(m_rows));
    if (empty) {
        // An empty list has two meanings. Under the unused filter without a search it says that no
        // app is unused, and "Show all apps" leads out of it. Otherwise nothing matched, and the
        // button is hidden.
        const bool unusedEmpty = !searching && m_model.filter() == ListFilter::unused;
        m_emptyText->setText(unusedEmpty ? ListWording::noUnusedApps() : ListWording::noMatches());
        m_showAll->setVisible(unusedEmpty);
    }
}

void AppListView::quit(const QString &id)
{
    Q_EMIT quitRequested(id);
}

// Every drop is taken, with no highlight while items hover; the model sorts out what is an app.
void AppListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void AppListView::dragMoveEvent(QDragMoveEvent *event)
{
    // Uses the same test as on entering, so the answer does not change while the items move over
    // the pane.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void AppListView::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Web addresses and other non-local URLs are skipped. `cleanPath` drops a trailing slash
        // and "." parts, so "/Applications/Foo.app/" is handed on as "/Applications/Foo.app".
        if (url.isLocalFile())
            paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    event->acceptProposedAction();
    // A drop without any local file is still accepted above, but sends no signal, so receivers of
    // `dropped()` never get an empty list.
    if (!paths.isEmpty())
        Q_EMIT dropped(paths);
}
