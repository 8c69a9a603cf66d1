#include "Views/MainView.h"

#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Design/UxSpinner.h"
#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Language/RemovalWording.h"
#include "Language/ResetWording.h"
#include "Leftovers/FullDiskAccessProbe.h"
#include "Leftovers/OrphanFinder.h"
#include "Platform/AccessProbe.h"
#include "Platform/AppFoldersWatcher.h"
#include "Platform/AppTermination.h"
#include "Platform/Exclusions.h"
#include "Platform/ListSortSetting.h"
#include "Platform/OrphanSearch.h"
#include "Platform/ProtectedApps.h"
#include "Platform/PutBack.h"
#include "Platform/RunningAppsWatcher.h"
#include "Platform/TrashFolders.h"
#include "Platform/TrashWatcher.h"
#include "Views/AccessView.h"
#include "Views/Announcer.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/BottomBar.h"
#include "Views/ConfirmSheet.h"
#include "Views/DetailView.h"
#include "Views/ExclusionController.h"
#include "Views/FilterBar.h"
#include "Views/Hairline.h"
#include "Views/OrphansView.h"
#include "Views/ResetController.h"
#include "Views/ResultView.h"
#include "Views/SearchBox.h"
#include "Views/SheetHost.h"
#include "Views/SortPicker.h"
#include "Views/TitleMark.h"
#include "Views/TrashedAppsSheet.h"

#include <QAction>
#include <QApplication>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int headerPaddingX = 18;
constexpr int headerPaddingY = 12;
constexpr int headerSpacing = 10;
// The pause in runningAppsChanged() between its two readings of the running apps.
constexpr std::chrono::seconds secondLook {1};
} // namespace Config

bool isReady(const AppListModel &model)
{
    return model.phase().kind == AppListPhase::Case::ready;
}

// Loading or removing: a removal asked for now could not start.
bool isBusy(const AppListModel &model)
{
    const AppListPhase::Case kind = model.phase().kind;
    return kind == AppListPhase::Case::loading || kind == AppListPhase::Case::removing;
}

bool isDenied(FullDiskAccessProbe::Status status)
{
    // Only a clear refusal counts as no access; a probe that cannot decide lets the search try.
    return status == FullDiskAccessProbe::Status::denied;
}

// The model may be destroyed while the load is awaited, so the pointer is tested again before the
// second step.
QCoro::Task<> loadAndPrepare(QPointer<AppListModel> model)
{
    co_await model->load();
    if (model)
        model->startBackgroundPrepare();
}

// The plan is taken by value: the coroutine's own copy lasts until the removal ends, while the
// caller's local is gone after the first suspension.
QCoro::Task<> removeWith(QPointer<AppListModel> model, RemovalPlan plan)
{
    co_await model->remove(plan);
}

// The journals name the Trashes a removal used; reading them all after a large removal takes
// longer than a frame, so it is done on a pool thread.
QCoro::Task<> watchKnownTrashes(QPointer<TrashWatcher> watcher, QString home)
{
    const auto read = [home] { return TrashFolders::known(home); };
    const QStringList folders = co_await QtConcurrent::run(read);
    if (watcher)
        watcher->watch(folders);
}

QCoro::Task<> putBack(QPointer<ResultView> view, PluvoEnvironment::Paths paths, QString journal)
{
    QCoro::Task<PutBackReport> work = PutBack::run(paths, journal);
    // The work does not depend on the result view. If the view has gone by the time it ends, only
    // the report is dropped.
    const PutBackReport report = co_await work;
    if (view)
        view->showPutBack(report);
}

} // namespace

MainView::MainView(PluvoEnvironment::Paths paths, FullDiskAccessProbe::Listing listing, QWidget *parent)
    : QWidget(parent)
    , m_paths(std::move(paths))
    , m_listing(std::move(listing))
    // Built for full access; the start-up probe, which lists folders off the GUI thread, hands
    // it a narrower finder before the first load when access turns out to be denied.
    , m_model(PluvoEnvironment::makeModel(m_paths, true, m_walks.get_token()))
{
    setMinimumSize(minimumWindowSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(new Hairline(Qt::Horizontal, this));

    m_phases = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_phases);
    m_loadingPage->setAccessibleName(L(u"앱 목록을 읽는 중"_s, u"Loading apps"_s));
    auto *loading = new QVBoxLayout(m_loadingPage);
    loading->addWidget(new UxSpinner(UxSpinner::Size::regular, m_loadingPage), 0, Qt::AlignCenter);
    m_phases->addWidget(m_loadingPage);
    m_resultPage = new QWidget(m_phases);
    // Opaque: in the turn it covers the list, nothing beneath it is painted.
    m_resultPage->setAutoFillBackground(true);
    m_resultSlot = new QVBoxLayout(m_resultPage);
    m_resultSlot->setContentsMargins(0, 0, 0, 0);
    m_resultSlot->setSpacing(0);
    m_phases->addWidget(m_resultPage);
    m_orphansView = new OrphansView(m_paths.home, m_phases);
    m_phases->addWidget(m_orphansView);
    connect(m_orphansView, &OrphansView::back, this, &MainView::hideOrphans);
    m_orphansAction = new QAction(L(u"지운 앱이 남긴 파일…"_s, u"Leftovers of Removed Apps…"_s), this);
    m_orphansAction->setObjectName(u"orphansAction"_s);
    connect(m_orphansAction, &QAction::triggered, this, &MainView::showOrphans);
    connect(
        m_orphansView, &OrphansView::removeRequested, this, [this](const RemovalPlan &plan) { setPendingPlan(plan); });
    m_exclusions = new ExclusionController(m_paths.home, this);
    connect(m_exclusions, &ExclusionController::notice, this, &MainView::showNotice);
    connect(m_exclusions, &ExclusionController::done, this, &MainView::showInfo);
    connect(m_exclusions, &ExclusionController::excludedChanged, this, &MainView::applyExclusions);
    connect(m_orphansView, &OrphansView::exclusionRequested, m_exclusions, &ExclusionController::exclude);
    connect(m_orphansView, &OrphansView::inclusionRequested, m_exclusions, &ExclusionController::include);
    layout->addWidget(m_phases, 1);

    m_confirmSheet = new SheetHost(this);
    m_confirmSheet->setObjectName(u"confirmSheet"_s);
    connect(m_confirmSheet, &SheetHost::dismissed, this, &MainView::cancelRemoval);
    m_accessSheet = new SheetHost(this);
    m_accessSheet->setObjectName(u"accessSheet"_s);
    connect(m_accessSheet, &SheetHost::dismissed, this, &MainView::dismissAccess);
    for (SheetHost *host : {m_confirmSheet, m_accessSheet})
        connect(host, &SheetHost::closed, this, &MainView::focusAfterSheet);
    auto *access = new AccessView(m_accessSheet);
    m_accessSheet->setContent(access);
    // The sheet opens the settings page itself and stays up; activation closes it once access is found.
    connect(access, &AccessView::later, this, &MainView::dismissAccess);

    m_announcer = new Announcer(this);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(noticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { setNotice(std::nullopt); });

    connect(m_model.get(), &AppListModel::changed, this, &MainView::followPhase);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            becameActive();
    });
    m_runningWatcher = new RunningAppsWatcher(PluvoEnvironment::processPlaces(m_paths), this);
    connect(m_runningWatcher, &RunningAppsWatcher::changed, this, &MainView::runningAppsChanged);
    m_trashedHost = new SheetHost(this);
    m_trashedHost->setObjectName(u"trashedSheet"_s);
    connect(m_trashedHost, &SheetHost::dismissed, this, &MainView::closeTrashed);
    connect(m_trashedHost, &SheetHost::closed, this, &MainView::focusAfterSheet);
    m_appFolders = new AppFoldersWatcher(AppCatalog::defaultAppDirs(m_paths.root, m_paths.home), this);
    connect(m_appFolders, &AppFoldersWatcher::changed, this, &MainView::appFoldersChanged);
    m_reloadRetry.setSingleShot(true);
    m_reloadRetry.setInterval(AppFoldersWatcher::burstMs);
    connect(&m_reloadRetry, &QTimer::timeout, this, &MainView::appFoldersChanged);
    // A timer, not a queued call: the events already waiting, a paint among them, go first.
    m_resultShowing.setSingleShot(true);
    m_resultShowing.setInterval(0);
    connect(&m_resultShowing, &QTimer::timeout, this, &MainView::followPhase);
    m_trashWatcher = new TrashWatcher(this);
    m_trashWatcher->watch(TrashFolders::known(m_paths.home));
    connect(m_trashWatcher, &TrashWatcher::arrived, this, &MainView::handleTrashArrivals);
    const ProtectedApps::Reading protectedApps = ProtectedApps::read(ProtectedApps::fileOf(m_paths.home));
    applyProtected(protectedApps.bundleIDs);
    if (!protectedApps.isUsable())
        showNotice(protectedApps.problem);
    readExclusions();
    m_model->setSort(ListSortSetting::read(ListSortSetting::fileOf(m_paths.home)));
    m_reset = new ResetController(*m_model, m_paths.home, this);
    connect(m_reset, &ResetController::notice, this, &MainView::showNotice);
    followPhase();
}

void MainView::readExclusions()
{
    const Exclusions::Reading excluded = Exclusions::read(Exclusions::fileOf(m_paths.home));
    if (excluded.isUsable())
        applyExclusions(excluded.paths);
    else
        showNotice(excluded.problem);
}

void MainView::applyExclusions(const QStringList &paths)
{
    m_model->setExcluded(paths);
    m_orphansView->setExcluded(paths);
    // The sheet is made again with its ticks, so the item joins what stays.
    if (const TrashedAppsSheet *shown = trashedSheet())
        showTrashed(shown->rows());
}

MainView::~MainView()
{
    // Asks work that watches the token given to the model's maker to end. It is a request only and
    // does not wait for that work.
    m_walks.request_stop();
}

QWidget *MainView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(
        Config::headerPaddingX, Config::headerPaddingY, Config::headerPaddingX, Config::headerPaddingY);
    row->setSpacing(Config::headerSpacing);
    row->addWidget(new TitleMark(header), 0, Qt::AlignVCenter);
    auto *title = new UxLabel(u"Trellow Pluvo"_s, UxTextStyle::headline, uxInk(), header);
    title->setObjectName(u"title"_s);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto *search = new SearchBox(header);
    m_searchField = search->field();
    row->addWidget(search, 0, Qt::AlignVCenter);
    // Any change of the text searches: typing, the clear button, Escape, or assistive technology
    // setting the text.
    connect(m_searchField, &QLineEdit::textChanged, m_model.get(), [this](const QString &text) {
        // followPhase() writes the model's query back into the field when the two differ. This
        // test stops that write from coming round as a new search.
        if (text != m_model->query())
            m_model->setQuery(text);
    });
    return header;
}

QWidget *MainView::buildPanes()
{
    m_panesPage = new QWidget(this);
    auto *column = new QVBoxLayout(m_panesPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *panes = new QHBoxLayout;
    panes->setSpacing(0);
    m_listView = new AppListView(*m_model, m_panesPage);
    m_listView->setFixedWidth(listWidth);
    panes->addWidget(m_listView);
    panes->addWidget(new Hairline(Qt::Vertical, m_panesPage));
    m_detailView = new DetailView(*m_model, m_paths.home, m_panesPage);
    panes->addWidget(m_detailView, 1);
    column->addLayout(panes, 1);
    m_bottomBar = new BottomBar(m_model.get(), m_panesPage);
    column->addWidget(m_bottomBar);
    connect(m_bottomBar, &BottomBar::removeRequested, this, &MainView::requestRemoval);
    connect(this, &MainView::noticeChanged, m_bottomBar, [this] { m_bottomBar->setNotice(m_notice, m_noticeTone); });

    connect(m_listView, &AppListView::dropped, this, &MainView::handleDrop);
    connect(m_listView, &AppListView::quitRequested, this, &MainView::quitApp);
    connect(m_listView->rowsView(), &AppRowsView::protectRequested, this, &MainView::setProtection);
    connect(m_listView->rowsView(), &AppRowsView::resetRequested, m_reset, &ResetController::request);
    // The order is kept for the next start; one that cannot be written still applies now.
    connect(m_listView->filterBar()->sortPicker(), &SortPicker::sortChosen, this, [this](ListSort sort) {
        m_model->setSort(sort);
        ListSortSetting::write(ListSortSetting::fileOf(m_paths.home), sort);
    });
    connect(m_detailView, &DetailView::openAccessRequested, this, &MainView::showAccess);
    connect(m_detailView, &DetailView::exclusionRequested, m_exclusions, &ExclusionController::exclude);
    connect(m_detailView, &DetailView::inclusionRequested, m_exclusions, &ExclusionController::include);
    // Tab reaches the files before the button that moves them.
    connect(m_detailView, &DetailView::sectionsChanged, this,
        [this] { QWidget::setTabOrder(m_detailView->lastFocusable(), m_bottomBar->removeButton()); });
    return m_panesPage;
}

void MainView::ensurePanes()
{
    if (m_panesPage)
        return;
    m_phases->addWidget(buildPanes());
    m_bottomBar->setNotice(m_notice, m_noticeTone);
}

QWidget *MainView::currentPage() const
{
    return m_phases->currentWidget();
}

void MainView::followPhase()
{
    QWidget *const before = m_phases->currentWidget();
    switch (m_model->phase().kind) {
    case AppListPhase::Case::loading:
        m_phases->setCurrentWidget(m_loadingPage);
        break;
    case AppListPhase::Case::ready:
        ensurePanes();
        m_phases->setCurrentWidget(m_showingOrphans ? static_cast<QWidget *>(m_orphansView) : m_panesPage);
        break;
    case AppListPhase::Case::removing:
        ensurePanes();
        m_showingOrphans = false;
        m_phases->setCurrentWidget(m_panesPage);
        break;
    case AppListPhase::Case::done:
        showResultInTurns();
        break;
    }
    if (m_resultView && m_model->phase().kind != AppListPhase::Case::done) {
        m_resultPage->hide(); // it may have been shown over the list, not yet in its place
        // Out of the layout at once: the deferred deletion may come after the next result is shown.
        m_resultSlot->removeWidget(m_resultView);
        m_resultView->hide();
        m_resultView->deleteLater();
        m_resultView = nullptr;
    }
    if (m_searchField->text() != m_model->query())
        m_searchField->setText(m_model->query());
    // What a removal of ours moves into a Trash is not an app moved there by hand.
    m_trashWatcher->hold(m_model->phase().kind == AppListPhase::Case::removing);
    // As every other command of the list: it works on the list, so only while the list is there.
    m_orphansAction->setEnabled(isReady(*m_model));
    if (TrashedAppsSheet *trashed = trashedSheet())
        trashed->setWaiting(isBusy(*m_model));
    // Once the new page's widgets are on screen: a widget not yet shown takes no focus.
    if (m_phases->currentWidget() != before)
        QTimer::singleShot(0, this, &MainView::placeFocus);
}

// A new screen takes the keyboard focus where its work starts: the search field once the list
// is there (left alone when the user is typing in it already), the outcome after a removal.
void MainView::placeFocus()
{
    // Nothing behind a sheet takes the focus; the sheet gives it back when it goes.
    if (SheetHost::anyUp(*this))
        return;
    QWidget *const page = m_phases->currentWidget();
    if (page == m_panesPage && QApplication::focusWidget() != m_searchField)
        m_searchField->setFocus(Qt::OtherFocusReason);
    else if (page == m_resultPage && m_resultView)
        m_resultView->focusOutcome();
}

void MainView::focusAfterSheet()
{
    // The window's own record, not the application's: the window may not be active again yet.
    if (!window()->focusWidget())
        placeFocus();
}

// Over four turns, each within a frame: the result is built, shown over the page before it, that
// page is put away (which alone takes milliseconds once the list holds many apps' sections), and
// the result takes its place.
void MainView::showResultInTurns()
{
    QWidget *const shown = m_phases->currentWidget();
    if (shown == m_resultPage)
        return;
    if (!m_resultView) {
        showResult();
    } else if (m_resultPage->isHidden()) {
        m_resultPage->setGeometry(shown->geometry());
        m_resultPage->raise();
        m_resultPage->show();
    } else if (!shown->isHidden()) {
        shown->hide();
    } else {
        m_phases->setCurrentWidget(m_resultPage);
        return;
    }
    m_resultShowing.start();
}

void MainView::showResult()
{
    const AppListPhase &done = m_model->phase();
    QStringList moved;
    for (const TrashPlacement &placement : done.report.placements)
        moved.append(placement.path);
    m_trashWatcher->ignore(moved);
    // Finder does not say where it put what it moved; the apps a removal took are known by name.
    for (const AppIdentity &app : done.report.removedApps)
        m_removedIDs.insert(app.bundleID);
    watchKnownTrashes(QPointer<TrashWatcher>(m_trashWatcher), m_paths.home);
    m_resultView = new ResultView(done.report, done.bytes, m_paths.home, m_resultPage);
    if (!done.resetApps.isEmpty())
        m_resultView->setHeadline(ResetWording::resultHeadline(done.resetApps, done.report, done.bytes));
    m_resultSlot->addWidget(m_resultView);
    connect(m_resultView, &ResultView::removeMoreApps, this, &MainView::startAgain);
    if (!done.journal)
        return;
    m_resultView->offerPutBack();
    connect(m_resultView, &ResultView::putBackRequested, this,
        [view = QPointer(m_resultView), paths = m_paths, journal = *done.journal] { putBack(view, paths, journal); });
}

void MainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown many times, after being hidden for example, but the probe and the
    // first load run once.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The lambda captures nothing on purpose: captures live in the lambda object, which is gone
    // when this method returns, while parameters are copied into the coroutine's frame and outlast
    // every suspension. The other coroutine lambdas here follow the same rule.
    const auto start = [](QPointer<MainView> view) -> QCoro::Task<> {
        const QString home = view->m_paths.home;
        const FullDiskAccessProbe::Listing listing = view->m_listing;
        const FullDiskAccessProbe::Status status = co_await AccessProbe::status(home, listing);
        if (!view)
            co_return;
        // Denied access does not stop the load. The finder is replaced first, then the sheet goes
        // up and the list loads behind it.
        if (isDenied(status) && view->m_canReadContainers) {
            view->m_canReadContainers = false;
            view->m_model->replaceFinder(PluvoEnvironment::finder(view->m_paths, false));
            view->setShowingAccess(true);
        }
        co_await loadAndPrepare(QPointer<AppListModel>(view->m_model.get()));
    };
    start(QPointer<MainView>(this));
}

bool MainView::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void MainView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), uxBg().color());
    // Laying out the panes for the first time takes a good part of a frame: they are built once
    // the loading page is on screen, unless the list is ready before. Not on a zero timer, which
    // the event loop would run in the same pass as this paint.
    if (!m_panesPage && !m_panesPending) {
        // Further paints may come before the timer fires; the flag keeps them from queuing the
        // build again.
        m_panesPending = true;
        QTimer::singleShot(1, this, &MainView::ensurePanes);
    }
}

void MainView::requestRemoval()
{
    std::optional<RemovalPlan> plan = m_model->makeRemovalPlan();
    // Picks whose every item is unticked or never to be offered give no plan: no sheet, but a word
    // on why the button did nothing.
    if (!plan && m_model->canRemove())
        showInfo(RemovalWording::nothingTicked());
    setPendingPlan(std::move(plan));
}

void MainView::confirmRemoval()
{
    if (!m_pendingPlan)
        return;
    const RemovalPlan plan = *m_pendingPlan;
    setPendingPlan(std::nullopt);
    if (refusesRemoval(plan))
        return;
    removeWith(QPointer<AppListModel>(m_model.get()), plan);
}

bool MainView::refusesRemoval(const RemovalPlan &plan)
{
    // The settings may have changed while the plan waited; what they now take out is reported
    // with the result, and settings that cannot be read stop the removal here.
    const QString refusal = m_model->vetPlan(plan).refusal;
    if (refusal.isEmpty())
        return false;
    showNotice(refusal);
    return true;
}

void MainView::cancelRemoval()
{
    setPendingPlan(std::nullopt);
}

void MainView::startAgain()
{
    // The result view is not touched here; followPhase() drops it once the model leaves the done
    // phase.
    loadAndPrepare(QPointer<AppListModel>(m_model.get()));
}

void MainView::showAccess()
{
    setShowingAccess(true);
}

void MainView::dismissAccess()
{
    setShowingAccess(false);
}

void MainView::setPendingPlan(std::optional<RemovalPlan> plan)
{
    m_pendingPlan = std::move(plan);
    if (m_pendingPlan) {
        auto *sheet = new ConfirmSheet(*m_pendingPlan, m_confirmSheet);
        connect(sheet, &ConfirmSheet::confirmed, this, &MainView::confirmRemoval);
        connect(sheet, &ConfirmSheet::cancelled, this, &MainView::cancelRemoval);
        m_confirmSheet->setContent(sheet);
    }
    // While the sheet asks, its own "Move to Trash" is the only one: the bar's steps aside once
    // the sheet has taken note of the focus, and is back before the sheet gives the focus back.
    ensurePanes();
    if (m_pendingPlan)
        m_confirmSheet->present(true);
    m_bottomBar->removeButton()->setVisible(!m_pendingPlan);
    if (!m_pendingPlan)
        m_confirmSheet->present(false);
    Q_EMIT pendingPlanChanged();
}

void MainView::setShowingAccess(bool shown)
{
    m_showingAccess = shown;
    m_accessSheet->present(shown);
    Q_EMIT showingAccessChanged();
}

void MainView::setNotice(std::optional<QString> notice, BottomBar::Tone tone)
{
    m_notice = std::move(notice);
    m_noticeTone = tone;
    Q_EMIT noticeChanged();
}

void MainView::showInfo(const QString &info)
{
    presentNotice(info, BottomBar::Tone::info);
}

void MainView::showNotice(const QString &notice)
{
    presentNotice(notice, BottomBar::Tone::warning);
}

void MainView::presentNotice(const QString &notice, BottomBar::Tone tone)
{
    setNotice(notice, tone);
    // The bar shows it; a screen reader hears it wherever the focus is.
    m_announcer->announce(notice);
    // A newer notice restarts the wait; the view going away takes the timer with it.
    m_noticeTimer.start();
}

void MainView::handleDrop(const QStringList &paths)
{
    const QPointer<MainView> self(this);
    const auto dropAll = [](QPointer<MainView> view, QStringList dropped) -> QCoro::Task<> {
        const DropResult result = co_await view->m_model->drop(dropped);
        // Only a rejected drop has something to tell here; any other result ends without a notice.
        if (!view || result.kind != DropResult::Case::rejected)
            co_return;
        view->showNotice(result.message);
    };
    dropAll(self, paths);
}

void MainView::quitApp(const QString &id)
{
    const auto found = std::find_if(
        m_model->rows().cbegin(), m_model->rows().cend(), [&](const AppRow &row) { return row.id() == id; });
    if (found == m_model->rows().cend())
        return;
    const auto quit = [](QPointer<MainView> view, QString bundleID, QString name) -> QCoro::Task<> {
        const QStringList places = PluvoEnvironment::processPlaces(view->m_paths);
        const int asked = co_await AppTermination::terminate(bundleID, places);
        if (!view)
            co_return;
        // Nothing of ours to ask is worth a warning: the row said it runs.
        if (asked == 0)
            view->showNotice(ListWording::quitOutcome(name, asked));
        else
            view->showInfo(ListWording::quitOutcome(name, asked));
        const auto wait = Config::secondLook;
        co_await QCoro::sleepFor(wait);
        if (view && isReady(*view->m_model))
            co_await view->m_model->refreshRunning();
    };
    quit(QPointer<MainView>(this), found->app.bundleID, found->app.name);
}

void MainView::applyProtected(const QStringList &bundleIDs)
{
    m_model->setProtected(QSet<QString>(bundleIDs.cbegin(), bundleIDs.cend()));
}

void MainView::setProtection(const QString &id, bool protect)
{
    const auto found = std::find_if(
        m_model->rows().cbegin(), m_model->rows().cend(), [&](const AppRow &row) { return row.id() == id; });
    if (found == m_model->rows().cend())
        return;
    if (found->app.bundleID.isEmpty()) {
        showNotice(ListWording::cannotProtect(found->app.name));
        return;
    }
    const ProtectedApps::Reading after
        = ProtectedApps::change(ProtectedApps::fileOf(m_paths.home), {found->app.bundleID}, protect);
    if (!after.isUsable()) {
        showNotice(after.problem);
        return;
    }
    applyProtected(after.bundleIDs);
    m_announcer->announce(ListWording::protectionChanged(found->app.name, protect));
}

void MainView::becameActive()
{
    // The command line may have changed the protected apps while the window was in the back.
    const ProtectedApps::Reading protectedApps = ProtectedApps::read(ProtectedApps::fileOf(m_paths.home));
    const QSet<QString> now(protectedApps.bundleIDs.cbegin(), protectedApps.bundleIDs.cend());
    if (protectedApps.isUsable() && now != m_model->protectedIDs())
        applyProtected(protectedApps.bundleIDs);
    readExclusions();
    const auto refresh = [](QPointer<MainView> view) -> QCoro::Task<> {
        if (!view->m_canReadContainers) {
            const QString home = view->m_paths.home;
            const FullDiskAccessProbe::Listing listing = view->m_listing;
            const FullDiskAccessProbe::Status status = co_await AccessProbe::status(home, listing);
            if (!view)
                co_return;
            if (!isDenied(status) && !view->m_canReadContainers) {
                view->m_canReadContainers = true;
                view->setShowingAccess(false);
                view->m_model->replaceFinder(PluvoEnvironment::finder(view->m_paths, true));
                view->m_model->startBackgroundPrepare();
            }
        }
        if (isReady(*view->m_model))
            co_await view->m_model->refreshRunning();
    };
    refresh(QPointer<MainView>(this));
}

void MainView::appFoldersChanged()
{
    // The result screen reads the list again with "Remove more apps", and a removal of ours moves
    // the bundles it takes; a load under way reads the folders as they are now.
    if (!isReady(*m_model))
        return;
    // A sheet asks about the list as it is: it is read again once the sheet is gone.
    const bool asking = m_pendingPlan || m_showingOrphans || m_reset->sheet() || trashedSheet();
    if (asking) {
        m_reloadRetry.start();
        return;
    }
    const auto reload = [](QPointer<AppListModel> model) -> QCoro::Task<> { co_await model->reload(); };
    reload(QPointer<AppListModel>(m_model.get()));
}

void MainView::runningAppsChanged()
{
    const auto refresh = [](QPointer<AppListModel> model) -> QCoro::Task<> {
        // No wait has happened yet, so the model is still there. A phase other than ready has no
        // list to bring up to date.
        if (!isReady(*model))
            co_return;
        co_await model->refreshRunning();
        const auto wait = Config::secondLook;
        // The second reading picks up a state that settles shortly after the signal. In that
        // second a removal may have begun or the model may have gone, hence the test below.
        co_await QCoro::sleepFor(wait);
        if (model && isReady(*model))
            co_await model->refreshRunning();
    };
    refresh(QPointer<AppListModel>(m_model.get()));
}

TrashedAppsSheet *MainView::trashedSheet() const
{
    // A closed host can still hold its last sheet. Visibility decides, so showTrashed() does not
    // merge new arrivals into a sheet the user has finished with.
    return m_trashedHost->isVisible() ? qobject_cast<TrashedAppsSheet *>(m_trashedHost->content()) : nullptr;
}

// An updater moves the old copy to the Trash and puts the new one where it was: the identifier is
// then still installed, read again from the bundle on disk, and nothing was left behind.
bool MainView::isInstalled(const QString &bundleID) const
{
    for (const AppRow &row : m_model->rows()) {
        // A row whose own bundle lies in the Trash proves nothing about a copy still installed.
        if (row.app.bundleID != bundleID || m_model->isInTrash(row))
            continue;
        // The row may be older than the disk, so the identity is read from the bundle that is at
        // its path now.
        const std::optional<AppIdentity> present = AppCatalog::identity(row.app.url, CodesignReader());
        if (present && present->bundleID == bundleID)
            return true;
    }
    return false;
}

void MainView::handleTrashArrivals(const QStringList &bundles)
{
    const auto inspectAll = [](QPointer<MainView> view, QStringList paths) -> QCoro::Task<> {
        QList<AppRow> left;
        for (const QString &path : paths) {
            if (!view)
                co_return;
            // What lies in the Trash is judged, never what a link there points at.
            if (TrashFolders::isFalseTrashItem(path, view->m_paths.home))
                continue;
            const QString real = QFileInfo(path).canonicalFilePath();
            const std::optional<AppIdentity> app = AppCatalog::identity(path, CodesignReader());
            // Read where it was judged to lie, or not at all: a link put in its place since
            // would have led to another bundle.
            if (!app || app->url != real || app->bundleID.isEmpty() || view->m_removedIDs.contains(app->bundleID)
                || view->isInstalled(app->bundleID))
                continue;
            const AppIdentity identity = *app;
            const std::optional<AppRow> row = co_await view->m_model->inspect(identity);
            if (!view)
                co_return;
            if (row && row->scan
                && std::any_of(row->scan->items.cbegin(), row->scan->items.cend(),
                    [&](const Leftover &item) { return item.isSelectable() && !view->m_model->isExcluded(item.url); }))
                left.append(*row);
        }
        if (view && !left.isEmpty())
            view->showTrashed(left);
    };
    inspectAll(QPointer<MainView>(this), bundles);
}

void MainView::showTrashed(QList<AppRow> rows)
{
    // Arrivals while the sheet is up join it, with the ticks already changed kept.
    if (const TrashedAppsSheet *shown = trashedSheet()) {
        QList<AppRow> merged = shown->rows();
        for (const AppRow &row : std::as_const(rows)) {
            if (std::none_of(merged.cbegin(), merged.cend(), [&](const AppRow &r) { return r.id() == row.id(); }))
                merged.append(row);
        }
        rows = merged;
    }
    auto *sheet = new TrashedAppsSheet(rows, m_paths.home, m_model->excludedPaths(), m_trashedHost);
    connect(sheet, &TrashedAppsSheet::kept, this, &MainView::closeTrashed);
    connect(sheet, &TrashedAppsSheet::exclusionRequested, m_exclusions, &ExclusionController::exclude);
    connect(sheet, &TrashedAppsSheet::inclusionRequested, m_exclusions, &ExclusionController::include);
    connect(sheet, &TrashedAppsSheet::confirmed, this, [this, sheet] {
        const std::optional<RemovalPlan> plan = sheet->plan();
        closeTrashed();
        if (!plan || refusesRemoval(*plan))
            return;
        const auto run = [](QPointer<AppListModel> model, RemovalPlan planned) -> QCoro::Task<> {
            // From the result screen the list is read again first, as "Remove more apps" does.
            if (model->phase().kind == AppListPhase::Case::done)
                co_await model->load();
            if (model && isReady(*model))
                co_await model->remove(planned);
        };
        run(QPointer<AppListModel>(m_model.get()), *plan);
    });
    sheet->setWaiting(isBusy(*m_model));
    m_trashedHost->setContent(sheet);
    m_trashedHost->present(true);
}

void MainView::closeTrashed()
{
    m_trashedHost->present(false);
}

void MainView::showOrphans()
{
    if (!isReady(*m_model))
        return;
    m_showingOrphans = true;
    // An app in a folder that could not be read is unknown, not gone.
    if (const QStringList unreadable = m_model->unreadableFolders(); !unreadable.isEmpty()) {
        m_orphansView->setCannotTell(unreadable);
        followPhase();
        return;
    }
    m_orphansView->setSearching();
    followPhase();
    const auto search = [](QPointer<MainView> view) -> QCoro::Task<> {
        const PluvoEnvironment::Paths paths = view->m_paths;
        const QList<AppIdentity> known = OrphanSearch::knownApps(*view->m_model, paths.home);
        const bool containers = view->m_canReadContainers;
        QList<OrphanGroup> groups = co_await OrphanSearch::find(paths, containers, known);
        if (!view)
            co_return;
        const QMap<QString, qint64> sizes = co_await OrphanSearch::sizes(groups);
        if (!view)
            co_return;
        OrphanFinder::sortBySize(groups, sizes);
        view->m_orphansView->setGroups(groups, sizes);
        view->m_orphansView->setFocus(Qt::OtherFocusReason);
    };
    search(QPointer<MainView>(this));
}

void MainView::hideOrphans()
{
    // Cleared first, because followPhase() reads the flag to choose between the orphans and the
    // panes. A search still running is not stopped; it fills the hidden page when it ends.
    m_showingOrphans = false;
    followPhase();
}
