#include "Screenshots/ScreenshotTour.h"

#include "Demo/DemoIcon.h"
#include "DemoMac.h"
#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxLinkButton.h"
#include "Design/UxMinorCardFrame.h"
#include "Platform/TrashFolders.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/BottomBar.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "Views/FilterBar.h"
#include "Views/MainView.h"
#include "Views/OrphansView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/RelatedGroup.h"
#include "Views/ResetController.h"
#include "Views/ResetSheet.h"
#include "Views/ResultView.h"
#include "Views/SegmentButton.h"
#include "Views/SheetHost.h"
#include "Views/SortPicker.h"
#include "Views/TrashedAppsSheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <linux/fs.h>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr QSize windowSize {1040, 680};
// The limit for each single wait, not for the whole tour.
constexpr int timeoutMs = 180'000;
constexpr int settleMs = 150;
// In device-independent pixels, as the painter in withSheet() counts them.
constexpr int shadowRadius = 14;
} // namespace Config

// The condition is tested before the deadline, so one that already holds succeeds without handling
// any event. processEvents returns once nothing is pending, so the loop keeps polling; 50 ms only
// caps one round while events keep coming.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = Config::timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Spends the whole time even when nothing is pending, which lets timers and results from other
// threads come in before a picture is taken.
void settle()
{
    const QDeadlineTimer deadline(Config::settleMs);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Only what the new colours and layouts need, so that nothing else (a finished removal) moves on.
void deliverAppearance()
{
    // The null receiver means every object. Layout requests go last, so that those posted while
    // the palette changes are handled get delivered too.
    for (const QEvent::Type type : {QEvent::ApplicationPaletteChange, QEvent::PaletteChange, QEvent::LayoutRequest})
        QCoreApplication::sendPostedEvents(nullptr, type);
}

void setAppearance(bool dark, ScreenshotTour::Moment moment)
{
    QApplication::setPalette(UxAppearance::palette(dark, QApplication::palette()));
    if (moment == ScreenshotTour::Moment::settled)
        settle();
    else
        deliverAppearance();
}

bool everyRowScanned(const AppListModel &model)
{
    const auto &rows = model.rows();
    // An empty list does not count as scanned: the tour needs rows to pick from.
    return model.phase().kind == AppListPhase::Case::ready && !rows.isEmpty()
        && std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); });
}

bool isPhase(const AppListModel &model, AppListPhase::Case kind)
{
    return model.phase().kind == kind;
}

// How well a row shows the detail pane: one point for each kind of leftover it has.
int variety(const AppRow &row)
{
    // Below the 0 of a scanned row without leftovers, so rows that are running or not yet scanned
    // sort behind all others.
    if (!row.scan || row.isRunning)
        return -1;
    QSet<int> kinds;
    // Shared items count as system area: a row with one item of each scores 1, not 2.
    for (const Leftover &item : row.scan->items)
        kinds.insert(
            int(item.kind.kind == LeftoverKind::Case::shared ? LeftoverKind::Case::systemArea : item.kind.kind));
    return int(kinds.size());
}

QStringList richestRows(const AppListModel &model, int count)
{
    // Only visible rows are ranked, so the current filter and search decide what can be picked.
    // The stable sort leaves equal rows in list order, and a list shorter than `count` gives fewer
    // ids.
    QList<AppRow> rows = model.visibleRows();
    std::stable_sort(
        rows.begin(), rows.end(), [](const AppRow &a, const AppRow &b) { return variety(a) > variety(b); });
    QStringList ids;
    for (const AppRow &row : rows.mid(0, count))
        ids.append(row.id());
    return ids;
}

// Makes an item impossible to move, as a file held by the system is: immutable where the file
// system allows it (root may rename anything else), else in a folder the user may not change.
class Stuck final
{
public:
    explicit Stuck(QString path)
        : m_path(std::move(path))
        , m_parent(QFileInfo(m_path).path())
    {
        // Remembers which of the two ways worked, because the destructor has to undo exactly that
        // one.
        m_immutable = setImmutable(true);
        if (!m_immutable)
            QFile::setPermissions(m_parent, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~Stuck()
    {
        if (m_immutable)
            setImmutable(false);
        else
            QFile::setPermissions(m_parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Stuck(const Stuck &) = delete;
    Stuck &operator=(const Stuck &) = delete;

private:
    bool setImmutable(bool on) const
    {
        // Reading access is enough for the flag calls, and O_NONBLOCK keeps the open from waiting
        // on a named pipe.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            // Changes one bit and keeps the others, which is why the flags are read first: 0x80000
            // becomes 0x80010 when switched on and 0x80000 again when switched off.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    // Declared before m_parent, whose initialiser reads it; swapping the two would compute the
    // parent from a path not yet constructed.
    QString m_path;
    QString m_parent;
    bool m_immutable = false;
};

// The pointer leads into the model's own rows, so it must not be kept across a change of the
// model. Null when no row has the id.
const AppRow *rowOf(const AppListModel &model, const QString &id)
{
    for (const AppRow &row : model.rows()) {
        if (row.id() == id)
            return &row;
    }
    return nullptr;
}

// The window with the sheet laid over its top edge, centred, as the system shows a sheet.
QImage withSheet(const QImage &window, SheetHost &sheet)
{
    if (!sheet.isVisible())
        return window;
    // The image is measured in device pixels but painted in device-independent ones. A window 2080
    // pixels wide at scale 2 counts as 1040, and a sheet 440 wide then starts at (1040 - 440) / 2
    // = 300.
    const qreal scale = window.devicePixelRatio();
    const QPixmap content = sheet.grab();
    QImage composed = window;
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = QSizeF(content.size()) / content.devicePixelRatio();
    const QRectF area(QPointF((window.width() / scale - size.width()) / 2, 0), size);
    // Fourteen faint shapes lie over one another, so the shadow is darkest next to the sheet. The
    // shift by 4 pushes it down: the outermost ring reaches 14 to each side but 18 below.
    for (int ring = Config::shadowRadius; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(area.adjusted(-ring, -ring + 4, ring, ring + 4), ring, ring);
        painter.fillPath(shadow, QColor(0, 0, 0, 5));
    }
    painter.drawPixmap(area.topLeft(), content);
    return composed;
}

// The window with an open menu or list drawn where it pops up over it.
QImage withMenu(const QImage &window, const QWidget &view, QWidget *menu)
{
    if (!menu || !menu->isVisible())
        return window;
    QImage composed = window;
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(menu->pos() - view.mapToGlobal(QPoint(0, 0)), QSizeF(menu->size()));
    for (int ring = Config::shadowRadius / 2; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(area.adjusted(-ring, -ring + 2, ring, ring + 2), ring, ring);
        painter.fillPath(shadow, QColor(0, 0, 0, 8));
    }
    painter.drawPixmap(area.topLeft(), menu->grab());
    return composed;
}

// The first line of the detail pane that can be kept from being offered again.
PathLine *firstExcludable(const MainView &view)
{
    for (const DetailSection *section : view.detailView()->sections()) {
        for (PathLine *line : section->pathLines()) {
            if (line->isExcludable())
                return line;
        }
    }
    return nullptr;
}

template<typename Control>
QWidget *firstShown(const QWidget &view)
{
    for (Control *control : view.findChildren<Control *>()) {
        if (control->isVisible())
            return control;
    }
    return nullptr;
}

// A folder named by the app's identifier and a word of its own: probably the app's, not surely.
QString addRelatedItem(const DemoMac &demo, const AppRow &row)
{
    const QString folder = demo.mac().home() + u"/Library/Caches/"_s + row.app.bundleID + u"-updater"_s;
    QDir().mkpath(folder);
    QFile file(folder + u"/state.db"_s);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(12'288, 'r'));
    return folder;
}

} // namespace

ScreenshotTour::ScreenshotTour(QDir folder)
    : m_folder(std::move(folder))
{ }

bool ScreenshotTour::shoot(MainView &view, const QString &state, Lang lang, Moment moment)
{
    if (moment == Moment::settled)
        settle();
    else
        deliverAppearance();
    for (const bool dark : {false, true}) {
        setAppearance(dark, moment);
        QImage image = view.grab().toImage();
        image = withSheet(image, *view.accessSheet());
        image = withSheet(image, *view.confirmSheet());
        image = withSheet(image, *view.resetController()->host());
        if (TrashedAppsSheet *trashed = view.trashedSheet())
            image = withSheet(image, *qobject_cast<SheetHost *>(trashed->parentWidget()));
        if (m_menuLine)
            image = withMenu(image, view, m_menuLine->menu());
        if (m_popup)
            image = withMenu(image, view, m_popup);
        const QString file
            = m_folder.filePath(state + u'-' + lang.rawValue() + (dark ? u"-dark"_s : u"-light"_s) + u".png"_s);
        if (!image.save(file))
            return false;
        m_files.append(file);
    }
    setAppearance(false, moment);
    return true;
}

// The focus ring on one control of each kind, as the keyboard leaves it.
bool ScreenshotTour::shootFocus(MainView &view, Lang lang)
{
    view.setAttribute(Qt::WA_KeyboardFocusChange);
    const std::pair<QString, QWidget *> controls[] = {
        {u"focus-row"_s, view.listView()->rowsView()},
        {u"focus-segment"_s, firstShown<SegmentButton>(view)},
        {u"focus-file"_s, firstShown<PathCheckBox>(view)},
        {u"focus-link"_s, firstShown<UxLinkButton>(view)},
        {u"focus-button"_s, view.bottomBar()->removeButton()},
        {u"focus-search"_s, view.searchField()},
    };
    for (const auto &[state, control] : controls) {
        if (!control)
            return false;
        control->setFocus(Qt::TabFocusReason);
        if (!shoot(view, state, lang))
            return false;
    }
    view.setAttribute(Qt::WA_KeyboardFocusChange, false);
    return true;
}

bool ScreenshotTour::run(Lang lang)
{
    Lang::setCurrent(lang);
    const DemoMac demo(&DemoIcon::write);
    if (!demo.isValid())
        return false;
    const PluvoEnvironment::Paths paths {.root = demo.mac().systemRoot(),
        .home = demo.mac().home(),
        .scriptRunner = demo.mac().path(u"/no-script-runner"_s)};
    // The protected folders refuse to list, so the tour starts as a Mac without Full Disk Access.
    MainView view(paths, [](const QString &) { return EPERM; });
    AppListModel &model = view.model();
    view.resize(Config::windowSize);
    view.show();
    if (!shoot(view, u"loading"_s, lang, Moment::now))
        return false;

    if (!spinUntil([&] { return view.accessSheet()->isVisible(); }) || !shoot(view, u"access"_s, lang))
        return false;
    view.dismissAccess();
    if (!spinUntil([&] { return everyRowScanned(model); }))
        return false;

    model.setFilter(ListFilter::unused);
    if (!shoot(view, u"list"_s, lang))
        return false;
    view.resize(MainView::minimumWindowSize);
    if (!shoot(view, u"minimum"_s, lang))
        return false;
    view.resize(Config::windowSize);

    const QStringList picks = richestRows(model, 2);
    for (const QString &id : picks)
        model.toggle(id);
    model.focus(picks.first());
    if (!shoot(view, u"detail"_s, lang))
        return false;

    if (!shootFocus(view, lang))
        return false;
    for (const QString &id : picks)
        model.toggle(id);
    if (!shootProtected(view, lang) || !shootOrphans(view, lang) || !shootRelated(view, demo, lang))
        return false;
    for (const QString &id : picks)
        model.toggle(id);

    model.selectAllUnused();
    if (!spinUntil([&] { return !model.isScanningSelection(); }))
        return false;
    view.requestRemoval();
    if (!spinUntil([&] { return view.confirmSheet()->isVisible(); }) || !shoot(view, u"confirm"_s, lang))
        return false;
    // One of the first pick's items cannot move and one of the second's is gone before the
    // removal starts, so that the result has a failure and a skip to show.
    const auto firstItem = [&](const QString &id) {
        for (const Leftover &item : rowOf(model, id)->scan->items) {
            if (item.isSelectable())
                return item.url;
        }
        return QString();
    };
    const Stuck stuck(firstItem(picks.first()));
    const QString gone = firstItem(picks.last());
    QDir(gone).removeRecursively();
    QFile::remove(gone);

    view.confirmRemoval();
    // The removal runs off the GUI thread; the window shows it until the loop takes its answer.
    if (!isPhase(model, AppListPhase::Case::removing) || !shoot(view, u"removing"_s, lang, Moment::now))
        return false;
    if (!spinUntil([&] { return view.resultView() != nullptr; }) || !shoot(view, u"result"_s, lang))
        return false;

    view.startAgain();
    if (!spinUntil([&] { return everyRowScanned(model); }))
        return false;
    model.setFilter(ListFilter::unused);
    if (!shoot(view, u"empty-unused"_s, lang))
        return false;
    model.setFilter(ListFilter::all);
    model.setQuery(u"zzz"_s);
    if (!shoot(view, u"empty-search"_s, lang))
        return false;
    model.setQuery(QString());
    // The sort control as the keyboard leaves it, then with its list of orders open.
    SortPicker *picker = view.listView()->filterBar()->sortPicker();
    view.setAttribute(Qt::WA_KeyboardFocusChange);
    model.setSort(ListSort::size);
    picker->setSort(ListSort::size);
    picker->setFocus(Qt::TabFocusReason);
    if (!shoot(view, u"sorted"_s, lang))
        return false;
    picker->showPopup();
    m_popup = picker->view()->window();
    const bool openShot = shoot(view, u"sort-open"_s, lang);
    picker->hidePopup();
    m_popup = nullptr;
    view.setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (!openShot)
        return false;
    model.setSort(ListSort::name);
    picker->setSort(ListSort::name);

    // An item chosen never to be offered, from its line's menu: it joins what stays, and the reset
    // of its app shows it staying too.
    const QString resetApp = richestRows(model, 1).first();
    model.toggle(resetApp);
    model.focus(resetApp);
    settle();
    m_menuLine = firstExcludable(view);
    if (!m_menuLine)
        return false;
    m_menuLine->checkBox()->setFocus(Qt::TabFocusReason);
    const QPoint box = m_menuLine->checkBox()->geometry().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, box, m_menuLine->mapToGlobal(box));
    QApplication::sendEvent(m_menuLine, &menuKey);
    if (!m_menuLine->menu() || !shoot(view, u"never-offer-menu"_s, lang))
        return false;
    m_menuLine->menu()->activeAction()->trigger();
    m_menuLine = nullptr;
    if (!spinUntil([&] { return !model.excludedPaths().isEmpty(); }) || !shoot(view, u"excluded"_s, lang))
        return false;
    model.toggle(resetApp);

    ResetController &reset = *view.resetController();
    reset.request(resetApp);
    if (!spinUntil([&] { return reset.sheet() != nullptr; }) || !shoot(view, u"reset"_s, lang))
        return false;
    reset.sheet()->confirmButton()->click();
    if (!spinUntil([&] { return view.resultView() != nullptr; }) || !shoot(view, u"result-reset"_s, lang))
        return false;
    view.startAgain();
    if (!spinUntil([&] { return everyRowScanned(model); }))
        return false;

    // The app whose agent runs, with one of its items unticked: the result tells what stayed.
    model.toggle(demo.agentApp());
    if (!spinUntil([&] { return model.canRemove(); }))
        return false;
    model.setChecked(firstItem(demo.agentApp()), demo.agentApp(), false);
    view.requestRemoval();
    view.confirmRemoval();
    if (!spinUntil([&] { return view.resultView() != nullptr; }) || !view.resultView()->leftBehind())
        return false;
    view.resultView()->outcomeArea()->ensureWidgetVisible(view.resultView()->leftBehind(), 0, 0);
    if (!shoot(view, u"result-left-behind"_s, lang))
        return false;
    ResultView &result = *view.resultView();
    if (!result.putBackButton())
        return false;
    result.putBackButton()->click();
    if (!spinUntil([&] { return result.putBackHeadline() != nullptr; }) || !shoot(view, u"result-put-back"_s, lang))
        return false;
    view.startAgain();
    if (!spinUntil([&] { return everyRowScanned(model); }))
        return false;
    if (!shootTrashArrival(view, demo, lang))
        return false;

    // Everything of the picked app disappears before the removal: nothing is left to move.
    model.toggle(richestRows(model, 1).first());
    const std::optional<RemovalPlan> plan = model.makeRemovalPlan();
    if (!plan)
        return false;
    for (const RemovalRequest &request : plan->requests) {
        for (const QString &path : request.paths) {
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
    }
    view.requestRemoval();
    view.confirmRemoval();
    return spinUntil([&] { return view.resultView() != nullptr; }) && shoot(view, u"result-nothing"_s, lang);
}

// Protected apps among the unused ones, one of them running: the summary says what Select all
// leaves out, and the rows say they are protected.
bool ScreenshotTour::shootProtected(MainView &view, Lang lang)
{
    AppListModel &model = view.model();
    model.setFilter(ListFilter::unused);
    QStringList shielded;
    for (const AppRow &row : model.visibleRows()) {
        if (shielded.size() < 2 && !row.app.bundleID.isEmpty())
            shielded.append(row.id());
    }
    for (const AppRow &row : model.rows()) {
        if (row.isRunning && !row.app.bundleID.isEmpty()) {
            shielded.append(row.id());
            break;
        }
    }
    for (const QString &id : shielded)
        view.setProtection(id, true);
    model.setFilter(ListFilter::all);
    model.setFilter(ListFilter::unused);
    bool shot = shoot(view, u"protected"_s, lang);
    // The running one among all the apps: it says it runs and offers Quit.
    model.setFilter(ListFilter::all);
    shot = shot && shoot(view, u"protected-running"_s, lang);
    for (const QString &id : shielded)
        view.setProtection(id, false);
    return shot;
}

// The leftovers of removed apps, one of them ticked.
bool ScreenshotTour::shootOrphans(MainView &view, Lang lang)
{
    view.showOrphans();
    OrphansView &orphans = *view.orphansView();
    if (!spinUntil([&] { return !orphans.isSearching(); }))
        return false;
    if (!orphans.pathLines().isEmpty())
        orphans.pathLines().first()->checkBox()->click();
    const bool shot = shoot(view, u"orphans"_s, lang);
    view.hideOrphans();
    return shot;
}

// An app's section with the group of items probably its own, one of them ticked.
bool ScreenshotTour::shootRelated(MainView &view, const DemoMac &demo, Lang lang)
{
    AppListModel &model = view.model();
    const QString id = richestRows(model, 1).first();
    const QString related = addRelatedItem(demo, *rowOf(model, id));
    view.startAgain();
    if (!spinUntil([&] { return everyRowScanned(model); }))
        return false;
    model.setFilter(ListFilter::all);
    model.toggle(id);
    if (!spinUntil([&] { return model.canRemove(); }))
        return false;
    model.setChecked(related, id, true);
    settle();
    for (DetailSection *section : view.detailView()->sections()) {
        if (auto *group = section->findChild<RelatedGroup *>())
            view.detailView()->scrollArea()->ensureWidgetVisible(group, 0, 0);
    }
    const bool shot = shoot(view, u"related"_s, lang);
    model.toggle(id);
    return shot;
}

// An app moved to the Trash by hand that left files: the sheet offers them.
bool ScreenshotTour::shootTrashArrival(MainView &view, const DemoMac &demo, Lang lang)
{
    const QStringList trashes = TrashFolders::known(demo.mac().home());
    if (trashes.isEmpty() || !QDir().mkpath(trashes.first()))
        return false;
    const QString id = richestRows(view.model(), 1).first();
    if (!QDir().rename(id, trashes.first() + u'/' + QFileInfo(id).fileName()))
        return false;
    if (!spinUntil([&] { return view.trashedSheet() != nullptr; }) || !shoot(view, u"trash-arrivals"_s, lang))
        return false;
    view.trashedSheet()->keepButton()->click();
    // The list is read again once the sheet is gone, and no longer shows the app.
    return spinUntil([&] { return !rowOf(view.model(), id) && everyRowScanned(view.model()); });
}
