// How long the GUI thread stays busy in the window with 1,000 apps: a repeating zero-interval
// timer measures the gap between two turns of the event loop, first with no window (the
// baseline), then while the window opens and loads, while the background preparation scans and
// sizes every app, while the list scrolls from top to bottom and back, while rows are clicked,
// picked and walked with the arrow keys (a key a frame), while a hundred apps are picked, while the Trash watcher
// reports apps dragged to the Trash and their sheet is built, while the search for leftovers of removed apps runs and
// shows, and while a removal of a hundred apps runs and its result screen is built. For each stretch it prints the
// worst gap and the 99th percentile, both as latency (wall time) and as the time the GUI thread actually ran in the
// gap: on a machine shared with other work the two differ by the time the thread waited for a core. The target is the
// busy time's worst gap, one frame at 120 Hz.

#include "Design/UxFont.h"
#include "Platform/PluvoEnvironment.h"
#include "Platform/TrashFolders.h"
#include "SampleGenerator.h"
#include "SampleMac.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/MainView.h"
#include "Views/OrphansView.h"
#include "Views/ResultView.h"
#include "Views/TrashedAppsSheet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int apps = 1000;
constexpr int idleMs = 1000;
constexpr int scrollStepPx = 60;
constexpr int scrollTickMs = 8;
constexpr int scrollPasses = 3;
constexpr double targetMs = 8.0;
constexpr int clickedRows = 10;
constexpr int trashedApps = 5;
constexpr int removedApps = 100;
} // namespace Config

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One gap between consecutive turns of the event loop: how long it lasted, and how much of it
// the GUI thread spent running (the rest it waited for a core, which other processes had).
struct Gap {
    double wallMs = 0;
    double busyMs = 0;
};

class LoopProbe final
{
public:
    LoopProbe()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double cpu = threadCpuMs();
            m_gaps.append({double(m_clock.nsecsElapsed()) / 1e6, cpu - m_cpu});
            m_clock.restart();
            m_cpu = cpu;
        });
    }

    void start()
    {
        m_gaps.clear();
        m_clock.start();
        m_cpu = threadCpuMs();
        m_timer.start();
    }

    QList<Gap> stop()
    {
        m_timer.stop();
        return m_gaps;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_cpu = 0;
    QList<Gap> m_gaps;
};

struct Figures {
    double worst = 0;
    double p99 = 0;
    double worstBusy = 0;
    double p99Busy = 0;
    qsizetype turns = 0;
};

std::pair<double, double> worstAndP99(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype index = std::min(values.size() - 1, qsizetype(double(values.size()) * 0.99));
    return {values.last(), values.at(index)};
}

Figures figuresOf(const QList<Gap> &gaps)
{
    if (gaps.isEmpty())
        return {};
    QList<double> wall;
    QList<double> busy;
    for (const Gap &gap : gaps) {
        wall.append(gap.wallMs);
        busy.append(gap.busyMs);
    }
    const auto [worst, p99] = worstAndP99(wall);
    const auto [worstBusy, p99Busy] = worstAndP99(busy);
    return {worst, p99, worstBusy, p99Busy, gaps.size()};
}

// Runs the event loop until `done` holds.
void spinUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

bool everyRowScanned(const AppListModel &model)
{
    const auto &rows = model.rows();
    return model.phase().kind == AppListPhase::Case::ready && !rows.isEmpty()
        && std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); });
}

bool hasSelectableItems(const AppRow &row)
{
    return row.scan && std::any_of(row.scan->items.cbegin(), row.scan->items.cend(), [](const Leftover &item) {
        return item.isSelectable();
    });
}

// Apps with leftovers that nothing else holds, dragged to the Trash by hand as a person would.
int trashByHand(const MainView &view, int count)
{
    const QString files = TrashFolders::known(view.paths().home).constFirst();
    QDir().mkpath(files);
    int moved = 0;
    for (const AppRow &row : view.model().rows()) {
        if (moved == count)
            break;
        if (!hasSelectableItems(row) || view.model().isProtected(row))
            continue;
        if (QDir().rename(row.app.url, files + u'/' + QFileInfo(row.app.url).fileName()))
            ++moved;
    }
    return moved;
}

bool print(const char *stretch, const Figures &figures, const Figures &idle)
{
    const bool within = figures.worstBusy <= Config::targetMs;
    std::printf("%-26s latency worst %6.2f ms p99 %5.2f ms | busy worst %6.2f ms p99 %5.2f ms | %9lld turns | "
                "worst/idle %5.1fx | %s\n",
        stretch, figures.worst, figures.p99, figures.worstBusy, figures.p99Busy, static_cast<long long>(figures.turns),
        idle.worst > 0 ? figures.worst / idle.worst : 0.0, within ? "busy within 8 ms" : "busy OVER 8 ms");
    return within;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // As the program does as soon as it knows it will open the window.
    uxWarmUpFonts();

    QTemporaryDir folder;
    const SampleMac mac(folder.path() + u"/mac"_s);
    std::printf("generating a Mac with %d apps...\n", Config::apps);
    SampleGenerator::generate(mac, SampleShape {.apps = Config::apps, .nestedPerApp = 1});

    LoopProbe probe;
    probe.start();
    QElapsedTimer idle;
    idle.start();
    spinUntil([&] { return idle.elapsed() >= Config::idleMs; });
    const Figures idleFigures = figuresOf(probe.stop());

    // The window is built inside the measured stretch: whatever its constructor does holds the loop too.
    probe.start();
    MainView view({.root = mac.systemRoot(), .home = mac.home(), .scriptRunner = folder.path() + u"/none"_s});
    view.resize(1040, 680);
    // Shown on the next turn, as the program shows its window.
    QTimer::singleShot(0, &view, &QWidget::show);
    spinUntil([&] { return view.model().phase().kind == AppListPhase::Case::ready; });
    const Figures loading = figuresOf(probe.stop());

    probe.start();
    QElapsedTimer preparing;
    preparing.start();
    spinUntil([&] { return everyRowScanned(view.model()); });
    const qint64 preparedMs = preparing.elapsed();
    const Figures preparation = figuresOf(probe.stop());

    QScrollBar *bar = view.listView()->rowsView()->verticalScrollBar();
    int passes = 0;
    int direction = 1;
    QTimer scroller;
    scroller.setInterval(Config::scrollTickMs);
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        bar->setValue(bar->value() + direction * Config::scrollStepPx);
        if ((direction > 0 && bar->value() >= bar->maximum()) || (direction < 0 && bar->value() <= bar->minimum())) {
            direction = -direction;
            ++passes;
        }
    });
    probe.start();
    scroller.start();
    spinUntil([&] { return passes >= Config::scrollPasses; });
    scroller.stop();
    const Figures scrolling = figuresOf(probe.stop());

    // Preparations per click and per run of arrow keys, on rows whose scans were dropped; every
    // clicked row is picked with the space bar.
    const PluvoEnvironment::Paths paths = view.paths();
    view.model().replaceFinder(PluvoEnvironment::finder(paths, true));
    int preparations = 0;
    QObject::connect(&view.model(), &AppListModel::preparing, [&] { ++preparations; });
    AppRowsView *rows = view.listView()->rowsView();
    probe.start();
    for (int row = 0; row < Config::clickedRows; ++row) {
        const QModelIndex index = rows->model()->index(row, 0);
        rows->scrollTo(index);
        const QRect rect = rows->visualRect(index);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.top() + 10));
        spinUntil([&] { return view.model().focusedRow() && view.model().focusedRow()->scan; });
        QTest::keyClick(rows, Qt::Key_Space);
    }
    const int clickPreparations = std::exchange(preparations, 0);
    // The arrow keys come a frame apart, as a held key repeats, each on its own turn of the loop:
    // sent in one go they would be measured as one stretch that no keyboard produces.
    rows->setFocus(Qt::TabFocusReason);
    int pressed = 0;
    QTimer presser;
    presser.setInterval(Config::scrollTickMs);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (pressed < Config::clickedRows) {
            QTest::keyClick(rows, Qt::Key_Down);
            ++pressed;
        }
    });
    presser.start();
    spinUntil([&] { return pressed == Config::clickedRows; });
    presser.stop();
    spinUntil([&] { return view.model().focusedRow() && view.model().focusedRow()->scan; });
    QElapsedTimer settle;
    settle.start();
    spinUntil([&] { return settle.elapsed() >= Config::idleMs; });
    const Figures picking = figuresOf(probe.stop());
    const qsizetype picked = view.model().selected().size();
    const int pickPreparations = preparations;
    // The apps dragged to the Trash are chosen among those whose leftovers are known.
    view.model().startBackgroundPrepare();
    spinUntil([&] { return everyRowScanned(view.model()); });

    probe.start();
    const int trashed = trashByHand(view, Config::trashedApps);
    spinUntil([&] { return view.trashedSheet() != nullptr; });
    const Figures trashWatch = figuresOf(probe.stop());
    const qsizetype offered = view.trashedSheet()->rows().size();
    Q_EMIT view.trashedSheet()->kept();

    probe.start();
    view.showOrphans();
    spinUntil([&] { return !view.orphansView()->isSearching(); });
    const Figures orphanSearch = figuresOf(probe.stop());
    const qsizetype orphanGroups = view.orphansView()->groups().size();
    view.hideOrphans();

    // A hundred apps picked one after another, a pick a frame, as a quick hand ticks them; the
    // detail pane shows them all.
    const QSet<QString> pickedBefore = view.model().selected();
    for (const QString &id : pickedBefore)
        view.model().toggle(id);
    QStringList toPick;
    for (const AppRow &row : view.model().rows()) {
        if (toPick.size() == Config::removedApps)
            break;
        if (QFileInfo(row.app.url).isDir() && !view.model().isProtected(row) && !row.isRunning)
            toPick.append(row.id());
    }
    QTimer picker;
    picker.setInterval(Config::scrollTickMs);
    qsizetype next = 0;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (next < toPick.size())
            view.model().toggle(toPick.at(next++));
    });
    probe.start();
    picker.start();
    spinUntil([&] { return next == toPick.size(); });
    picker.stop();
    settle.restart();
    spinUntil([&] { return settle.elapsed() >= Config::idleMs; });
    const Figures manyPicks = figuresOf(probe.stop());
    const qsizetype removing = view.model().selected().size();
    probe.start();
    view.requestRemoval();
    spinUntil([&] { return view.pendingPlan().has_value(); });
    settle.restart();
    spinUntil([&] { return settle.elapsed() >= Config::idleMs; });
    const Figures confirmation = figuresOf(probe.stop());
    probe.start();
    view.confirmRemoval();
    spinUntil([&] { return view.resultView() != nullptr && view.currentPage() == view.resultPage(); });
    settle.restart();
    spinUntil([&] { return settle.elapsed() >= Config::idleMs; });
    const Figures removal = figuresOf(probe.stop());

    std::printf("%d apps, %lld rows prepared in %lld ms, list %d px tall\n", Config::apps,
        static_cast<long long>(view.model().rows().size()), static_cast<long long>(preparedMs),
        bar->maximum() + bar->pageStep());
    print("idle (baseline)", idleFigures, idleFigures);
    bool within = print("opening and loading", loading, idleFigures);
    within &= print("background preparation", preparation, idleFigures);
    within &= print("scrolling", scrolling, idleFigures);
    within &= print("clicking and picking", picking, idleFigures);
    within &= print("picking a hundred apps", manyPicks, idleFigures);
    within &= print("Trash watcher and sheet", trashWatch, idleFigures);
    within &= print("orphans search", orphanSearch, idleFigures);
    within &= print("confirmation sheet", confirmation, idleFigures);
    within &= print("removal and result screen", removal, idleFigures);
    std::printf("preparations: %.2f per click on a new row (%d clicks, %lld picked), %d for %d arrow keys in a row "
                "(1 expected)\n",
        double(clickPreparations) / Config::clickedRows, Config::clickedRows, static_cast<long long>(picked),
        pickPreparations, Config::clickedRows);
    std::printf("%d apps dragged to the Trash, %lld offered in the sheet; %lld orphan groups; %lld apps removed\n",
        trashed, static_cast<long long>(offered), static_cast<long long>(orphanGroups),
        static_cast<long long>(removing));
    std::printf("worst busy gap of the GUI thread in every stretch: %s (target at most %.0f ms)\n",
        within ? "within" : "OVER", Config::targetMs);
    return 0;
}
