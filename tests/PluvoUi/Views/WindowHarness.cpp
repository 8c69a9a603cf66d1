/*
 * Generates a small Mac in a temporary folder, starts one of its apps as a real process, shows the
 * window over it and gives tests ways to wait, look up rows and click. The constructor works in a
 * fixed order: language, Trash, files, process, and the view last, so that everything is in place
 * when the view starts to load. Tests then call waitUntilReady or waitUntilSized before they touch
 * rows. Row lookups go by displayed name and see only the apps the list currently shows.
 */
#include "WindowHarness.h"

#include "CoroTest.h"
#include "Views/AppListItemModel.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/DetailView.h"
#include "Views/MainWindow.h"

#include <QAccessible>
#include <QFile>
#include <QMenuBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The bytes of the system's own sleep program become Runner's executable, so that a process can
// really run from inside the bundle. They are empty if the file cannot be opened.
QByteArray sleeper()
{
    QFile file(u"/bin/sleep"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

WindowHarness::WindowHarness(Lang lang, Unused unused)
    : WindowHarness(Options {.lang = lang, .unused = unused})
{ }

// The current language is saved in the initializer list, before the body replaces it, so the
// destructor can restore it.
WindowHarness::WindowHarness(const Options &options)
    : m_previousLang(Lang::current())
{
    Lang::setCurrent(options.lang);
    // Links in the temporary path are resolved here, so paths built by the harness compare equal
    // to resolved ones.
    const QString folder = QDir(m_dir.path()).canonicalPath();
    m_trash = std::make_unique<TrashSandbox>(folder + u"/trash"_s);
    m_mac = std::make_unique<SampleMac>(folder + u"/mac"_s);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int oldDays = options.unused == Unused::some ? 300 : 20;

    mac()
        .app(u"/Applications/Alpha.app"_s)
        .id(u"com.example.alpha"_s)
        .payload(64 * 1024)
        .lastUsed(now.addDays(-oldDays))
        .write();
    mac().userFolder(u"Caches"_s, u"com.example.alpha"_s, 32 * 1024, 2);
    mac().userFile(u"Preferences"_s, u"com.example.alpha.plist"_s, 4096);
    // Named after the app and not its identifier, unlike the cache and preferences above, so
    // Alpha's leftovers cover both ways of matching.
    mac().userFolder(u"Application Support"_s, u"Alpha"_s, 16 * 1024, 1);
    mac().systemFolder(u"Application Support"_s, u"com.example.alpha"_s, 8192, 1);
    mac().userFolder(u"Containers"_s, u"com.example.alpha"_s, 4096, 1);
    mac().userFolder(u"Caches"_s, u"com.example.alpha-launcher"_s, 8192, 1);

    mac()
        .app(u"/Applications/Beta.app"_s)
        .id(u"com.example.beta"_s)
        .payload(32 * 1024)
        .lastUsed(now.addDays(-(oldDays - 50)))
        .write();
    mac().userFolder(u"Caches"_s, u"com.example.beta"_s, 8192, 1);

    mac()
        .app(u"/Applications/Gamma.app"_s)
        .id(u"com.example.gamma"_s)
        .payload(16 * 1024)
        .lastUsed(now.addDays(-7))
        .write();
    mac().userFolder(u"Caches"_s, u"com.example.gamma"_s, 8192, 1);

    // The bundle must be written before RunningBundle gets the path, as the executable has to
    // exist to be started.
    const SampleApp runner = mac().app(u"/Applications/Runner.app"_s).id(u"com.example.runner"_s).executable(sleeper());
    runner.write();
    m_runner = std::make_unique<RunningBundle>(runner.executablePath());

    // Counts from 1 to match the names: extraApps = 2 gives "Extra 1" with com.example.extra1 and
    // "Extra 2" with com.example.extra2.
    for (int index = 1; index <= options.extraApps; ++index) {
        const QString number = QString::number(index);
        mac()
            .app(u"/Applications/Extra "_s + number + u".app"_s)
            .id(u"com.example.extra"_s + number)
            .payload(8192)
            .lastUsed(now.addDays(options.extrasUnused ? -400 : -7))
            .write();
    }

    // The script runner points at a path the harness never creates.
    m_view = new MainView(
        PluvoEnvironment::Paths {
            .root = mac().systemRoot(), .home = mac().home(), .scriptRunner = m_dir.path() + u"/none"_s},
        options.listing);
    // m_view is only a plain pointer: m_top owns either the main window that holds the view or the
    // view itself, so the view must not be deleted separately.
    if (options.inMainWindow) {
        auto window = std::make_unique<MainWindow>(m_view);
        window->menuBar()->addMenu(u"Trellow Pluvo"_s)->addAction(u"Quit Trellow Pluvo"_s);
        m_top = std::move(window);
    } else {
        m_top.reset(m_view);
        m_view->resize(1040, 680);
    }
    m_top->show();
    // A constructor cannot return a failed wait, so it is kept for waitUntilReady to report.
    m_exposed = QTest::qWaitForWindowExposed(m_top.get());
}

WindowHarness::~WindowHarness()
{
    // The window goes first, while its language, files and process are still there; the other
    // members are destroyed after this body.
    m_top.reset();
    Lang::setCurrent(m_previousLang);
}

AppListView &WindowHarness::list() const
{
    return *m_view->listView();
}

AppRowsView &WindowHarness::rows() const
{
    return *list().rowsView();
}

DetailView &WindowHarness::detail() const
{
    return *m_view->detailView();
}

QString WindowHarness::bundle(const QString &name) const
{
    return mac().path(u"/Applications/"_s + name + u".app"_s);
}

QString WindowHarness::alphaCache() const
{
    return mac().userLibrary(u"Caches/com.example.alpha"_s);
}

QString WindowHarness::alphaRelated() const
{
    return mac().userLibrary(u"Caches/com.example.alpha-launcher"_s);
}

QString WindowHarness::alphaSupport() const
{
    return mac().userLibrary(u"Application Support/Alpha"_s);
}

QString WindowHarness::alphaSystemItem() const
{
    return mac().systemLibrary(u"Application Support/com.example.alpha"_s);
}

QString WindowHarness::alphaContainer() const
{
    return mac().userLibrary(u"Containers/com.example.alpha"_s);
}

bool WindowHarness::waitUntilReady()
{
    // A window that was never exposed fails at once instead of using up the ten seconds.
    return m_exposed && spinUntil([this] { return model().phase().kind == AppListPhase::Case::ready; }, 10000);
}

bool WindowHarness::waitUntilSized()
{
    return spinUntil(
        [this] {
            // The check for an empty list matters because all_of is true for an empty range, which
            // would report sizes before there are any rows.
            const auto &all = model().rows();
            return model().phase().kind == AppListPhase::Case::ready && !all.isEmpty()
                && std::all_of(all.cbegin(), all.cend(), [](const AppRow &r) { return r.scan.has_value(); });
        },
        20000);
}

QModelIndex WindowHarness::row(const QString &name) const
{
    const AppListItemModel &items = *list().items();
    // Bounded by appCount, not by the model's row count, because the list can also hold a hint row
    // that is no app.
    for (int i = 0; i < items.appCount(); ++i) {
        const QModelIndex index = items.index(i);
        if (index.data(Qt::DisplayRole).toString() == name)
            return index;
    }
    return {};
}

QAccessibleInterface *WindowHarness::accessibleRow(const QString &name) const
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&rows());
    for (int i = 0; list && i < list->childCount(); ++i) {
        if (list->child(i)->text(QAccessible::Name) == name)
            return list->child(i);
    }
    return nullptr;
}

// The app must be shown: for a name that is not, row() gives an invalid index and there is no row
// to aim at.
void WindowHarness::click(const QString &name, AppRowDelegate::Hit where)
{
    const QModelIndex index = row(name);
    // Scrolling comes before measuring, since visualRect is relative to the viewport and a row out
    // of sight would put the click outside it.
    rows().scrollTo(index);
    const QRect rowRect = rows().visualRect(index);
    const auto *delegate = static_cast<const AppRowDelegate *>(rows().itemDelegate());
    const QRectF control = delegate->controlRect(where, rowRect, index);
    // An empty control rectangle means there is no control to hit, so the click lands at the row's
    // horizontal centre, 10 pixels below its top: a row whose top is at 96 is clicked at y = 106.
    const QPoint at = control.isEmpty() ? QPoint(rowRect.center().x(), rowRect.top() + 10) : control.center().toPoint();
    QTest::mouseClick(rows().viewport(), Qt::LeftButton, {}, at);
}

QStringList WindowHarness::shownApps() const
{
    QStringList names;
    const AppListItemModel &items = *list().items();
    for (int i = 0; i < items.appCount(); ++i)
        names.append(items.index(i).data(Qt::DisplayRole).toString());
    return names;
}
