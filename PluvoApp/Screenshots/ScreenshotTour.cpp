#include "Screenshots/ScreenshotTour.h"

#include "DemoMac.h"
#include "Views/MainView.h"
#include "Views/SheetHost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr QSize windowSize {1040, 680};
constexpr int timeoutMs = 180'000;
constexpr int settleMs = 150;
constexpr int shadowRadius = 14;
// A leftover whose Trash info file name is longer than a file name may be, so that moving it fails.
constexpr int overlongName = 250;
} // namespace Config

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

void settle()
{
    const QDeadlineTimer deadline(Config::settleMs);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void setAppearance(bool dark)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x17, 0x16, 0x14) : QColor(Qt::white));
    palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(QPalette::Base, dark ? QColor(0x1e, 0x1d, 0x1b) : QColor(Qt::white));
    palette.setColor(QPalette::Text, dark ? QColor(Qt::white) : QColor(Qt::black));
    QApplication::setPalette(palette);
    settle();
}

bool everyRowScanned(const AppListModel &model)
{
    const auto &rows = model.rows();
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
    if (!row.scan || row.isRunning)
        return -1;
    QSet<int> kinds;
    for (const Leftover &item : row.scan->items)
        kinds.insert(
            int(item.kind.kind == LeftoverKind::Case::shared ? LeftoverKind::Case::systemArea : item.kind.kind));
    return int(kinds.size());
}

QStringList richestRows(const AppListModel &model, int count)
{
    QList<AppRow> rows = model.visibleRows();
    std::stable_sort(
        rows.begin(), rows.end(), [](const AppRow &a, const AppRow &b) { return variety(a) > variety(b); });
    QStringList ids;
    for (const AppRow &row : rows.mid(0, count))
        ids.append(row.id());
    return ids;
}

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
    const qreal scale = window.devicePixelRatio();
    const QPixmap content = sheet.grab();
    QImage composed = window;
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = QSizeF(content.size()) / content.devicePixelRatio();
    const QRectF area(QPointF((window.width() / scale - size.width()) / 2, 0), size);
    for (int ring = Config::shadowRadius; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(area.adjusted(-ring, -ring + 4, ring, ring + 4), ring, ring);
        painter.fillPath(shadow, QColor(0, 0, 0, 5));
    }
    painter.drawPixmap(area.topLeft(), content);
    return composed;
}

} // namespace

ScreenshotTour::ScreenshotTour(QDir folder)
    : m_folder(std::move(folder))
{ }

bool ScreenshotTour::shoot(MainView &view, const QString &state, Lang lang)
{
    settle();
    for (const bool dark : {false, true}) {
        setAppearance(dark);
        QImage image = view.grab().toImage();
        image = withSheet(image, *view.accessSheet());
        image = withSheet(image, *view.confirmSheet());
        const QString file
            = m_folder.filePath(state + u'-' + lang.rawValue() + (dark ? u"-dark"_s : u"-light"_s) + u".png"_s);
        if (!image.save(file))
            return false;
        m_files.append(file);
    }
    setAppearance(false);
    return true;
}

bool ScreenshotTour::run(Lang lang)
{
    Lang::setCurrent(lang);
    const DemoMac demo;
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

    if (!spinUntil([&] { return view.accessSheet()->isVisible(); }) || !shoot(view, u"access"_s, lang))
        return false;
    view.dismissAccess();
    if (!spinUntil([&] { return everyRowScanned(model); }))
        return false;

    model.setFilter(ListFilter::unused);
    if (!shoot(view, u"list"_s, lang))
        return false;

    const QStringList picks = richestRows(model, 2);
    for (const QString &id : picks)
        model.toggle(id);
    model.focus(picks.first());
    if (!shoot(view, u"detail"_s, lang))
        return false;

    // Give the first pick an item the Trash cannot take, and take away one of the second's, so
    // that the result has a failure and a skip to show.
    const AppRow *first = rowOf(model, picks.first());
    const QString stuck = paths.home + u"/Library/Caches/"_s + first->app.bundleID + u'.'
        + QString(Config::overlongName - first->app.bundleID.size(), u'x');
    QDir().mkpath(stuck);
    model.replaceFinder(PluvoEnvironment::finder(paths, false));
    model.startBackgroundPrepare();
    model.selectAllUnused();
    if (!spinUntil([&] { return !model.isScanningSelection(); }))
        return false;
    view.requestRemoval();
    if (!spinUntil([&] { return view.confirmSheet()->isVisible(); }) || !shoot(view, u"confirm"_s, lang))
        return false;
    const AppRow *second = rowOf(model, picks.last());
    for (const Leftover &item : second->scan->items) {
        if (item.isSelectable()) {
            QDir(item.url).removeRecursively();
            QFile::remove(item.url);
            break;
        }
    }

    view.confirmRemoval();
    // The removal runs off the GUI thread; the window shows it until the next turn of the loop.
    if (!isPhase(model, AppListPhase::Case::removing) || !shoot(view, u"removing"_s, lang))
        return false;
    if (!spinUntil([&] { return isPhase(model, AppListPhase::Case::done); }) || !shoot(view, u"result"_s, lang))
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

    // Everything of the picked app disappears before the removal: nothing is left to move.
    const QString gone = richestRows(model, 1).first();
    model.toggle(gone);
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
    return spinUntil([&] { return isPhase(model, AppListPhase::Case::done); })
        && shoot(view, u"result-nothing"_s, lang);
}
