#include "Views/MainView.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Language/Lang.h"
#include "Leftovers/FullDiskAccessProbe.h"
#include "Platform/AccessProbe.h"
#include "Platform/RunningAppsWatcher.h"
#include "Views/AppListView.h"
#include "Views/DetailView.h"
#include "Views/Hairline.h"
#include "Views/SearchBox.h"
#include "Views/SheetHost.h"
#include "Views/Spinner.h"
#include "Views/TitleMark.h"

#include <QCoroTimer>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
const QString privacySettings = u"x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"_s;
constexpr int headerPaddingX = 18;
constexpr int headerPaddingY = 12;
constexpr int headerSpacing = 10;
constexpr std::chrono::seconds secondLook {1};
} // namespace Config

bool isReady(const AppListModel &model)
{
    return model.phase().kind == AppListPhase::Case::ready;
}

QCoro::Task<> loadAndPrepare(QPointer<AppListModel> model)
{
    co_await model->load();
    if (model)
        model->startBackgroundPrepare();
}

QCoro::Task<> removeWith(QPointer<AppListModel> model, RemovalPlan plan)
{
    co_await model->remove(plan);
}

} // namespace

MainView::MainView(PluvoEnvironment::Paths paths, QWidget *parent)
    : QWidget(parent)
    , m_paths(std::move(paths))
{
    // The start-up check decides how the model is built, so it runs before anything else; only a
    // clear refusal counts as no access.
    const bool denied = FullDiskAccessProbe::status(FullDiskAccessProbe::defaultProbes(m_paths.home))
        == FullDiskAccessProbe::Status::denied;
    m_canReadContainers = !denied;
    m_showingAccess = denied;
    m_model = PluvoEnvironment::makeModel(m_paths, m_canReadContainers);

    setMinimumSize(minimumWindowSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(new Hairline(Qt::Horizontal, this));

    m_phases = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_phases);
    auto *loading = new QVBoxLayout(m_loadingPage);
    loading->addWidget(new Spinner(Spinner::Size::regular, m_loadingPage), 0, Qt::AlignCenter);
    m_phases->addWidget(m_loadingPage);
    m_phases->addWidget(buildPanes());
    m_resultPage = new QWidget(m_phases);
    m_resultSlot = new QVBoxLayout(m_resultPage);
    m_resultSlot->setContentsMargins(0, 0, 0, 0);
    m_resultSlot->setSpacing(0);
    m_phases->addWidget(m_resultPage);
    layout->addWidget(m_phases, 1);

    m_confirmSheet = new SheetHost(this);
    m_confirmSheet->setObjectName(u"confirmSheet"_s);
    connect(m_confirmSheet, &SheetHost::dismissed, this, &MainView::cancelRemoval);
    m_accessSheet = new SheetHost(this);
    m_accessSheet->setObjectName(u"accessSheet"_s);
    connect(m_accessSheet, &SheetHost::dismissed, this, &MainView::dismissAccess);

    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(noticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { setNotice(std::nullopt); });

    connect(m_model.get(), &AppListModel::changed, this, &MainView::followPhase);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            becameActive();
    });
    m_runningWatcher = new RunningAppsWatcher(this);
    connect(m_runningWatcher, &RunningAppsWatcher::changed, this, &MainView::runningAppsChanged);
    followPhase();
}

MainView::~MainView() = default;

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
    connect(m_searchField, &QLineEdit::textEdited, m_model.get(), &AppListModel::setQuery);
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
    m_barSlot = new QVBoxLayout;
    m_barSlot->setContentsMargins(0, 0, 0, 0);
    m_barSlot->setSpacing(0);
    column->addLayout(m_barSlot);

    connect(m_listView, &AppListView::dropped, this, &MainView::handleDrop);
    connect(m_detailView, &DetailView::openAccessRequested, this, &MainView::showAccess);
    return m_panesPage;
}

QWidget *MainView::currentPage() const
{
    return m_phases->currentWidget();
}

void MainView::followPhase()
{
    switch (m_model->phase().kind) {
    case AppListPhase::Case::loading:
        m_phases->setCurrentWidget(m_loadingPage);
        break;
    case AppListPhase::Case::ready:
    case AppListPhase::Case::removing:
        m_phases->setCurrentWidget(m_panesPage);
        break;
    case AppListPhase::Case::done:
        m_phases->setCurrentWidget(m_resultPage);
        break;
    }
    if (m_searchField->text() != m_model->query())
        m_searchField->setText(m_model->query());
}

void MainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_accessSheet->present(m_showingAccess);
    loadAndPrepare(QPointer<AppListModel>(m_model.get()));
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
}

void MainView::requestRemoval()
{
    setPendingPlan(m_model->makeRemovalPlan());
}

void MainView::confirmRemoval()
{
    if (!m_pendingPlan)
        return;
    const RemovalPlan plan = *m_pendingPlan;
    setPendingPlan(std::nullopt);
    removeWith(QPointer<AppListModel>(m_model.get()), plan);
}

void MainView::cancelRemoval()
{
    setPendingPlan(std::nullopt);
}

void MainView::startAgain()
{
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

void MainView::openAccessSettings()
{
    QDesktopServices::openUrl(QUrl(Config::privacySettings));
}

void MainView::setPendingPlan(std::optional<RemovalPlan> plan)
{
    m_pendingPlan = std::move(plan);
    m_confirmSheet->present(m_pendingPlan.has_value());
    Q_EMIT pendingPlanChanged();
}

void MainView::setShowingAccess(bool shown)
{
    m_showingAccess = shown;
    if (m_shownOnce)
        m_accessSheet->present(shown);
    Q_EMIT showingAccessChanged();
}

void MainView::setNotice(std::optional<QString> notice)
{
    m_notice = std::move(notice);
    Q_EMIT noticeChanged();
}

void MainView::handleDrop(const QStringList &paths)
{
    const QPointer<MainView> self(this);
    const auto dropAll = [](QPointer<MainView> view, QStringList dropped) -> QCoro::Task<> {
        const DropResult result = co_await view->m_model->drop(dropped);
        if (!view || result.kind != DropResult::Case::rejected)
            co_return;
        view->setNotice(result.message);
        // A newer notice restarts the wait; the view going away takes the timer with it.
        view->m_noticeTimer.start();
    };
    dropAll(self, paths);
}

void MainView::becameActive()
{
    const auto refresh = [](QPointer<MainView> view) -> QCoro::Task<> {
        if (!view->m_canReadContainers) {
            const QString home = view->m_paths.home;
            const FullDiskAccessProbe::Status status = co_await AccessProbe::status(home);
            if (!view)
                co_return;
            if (status != FullDiskAccessProbe::Status::denied && !view->m_canReadContainers) {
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

void MainView::runningAppsChanged()
{
    const auto refresh = [](QPointer<AppListModel> model) -> QCoro::Task<> {
        if (!isReady(*model))
            co_return;
        co_await model->refreshRunning();
        const auto wait = Config::secondLook;
        co_await QCoro::sleepFor(wait);
        if (model && isReady(*model))
            co_await model->refreshRunning();
    };
    refresh(QPointer<AppListModel>(m_model.get()));
}
