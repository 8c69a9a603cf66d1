/*
 * Turns the command line and two environment variables into one running window. parse() yields the
 * options, the constructor stores them, and open() does the building: the sample Mac if asked for,
 * the folders as checked by paths(), the view and its window, then the menu, which needs both.
 * When a screenshot is wanted, timers started by open() poll the view's model and end the event
 * loop with an exit code.
 */
#include "PluvoApp.h"

#include "Demo/DemoIcon.h"
#include "DemoMac.h"
#include "Design/UxAppearance.h"
#include "Language/Lang.h"
#include "Leftovers/FullDiskAccessProbe.h"
#include "Platform/AppUpdater.h"
#include "Platform/InstallCleanup.h"
#include "Views/CheckForUpdatesView.h"
#include "Views/MainView.h"
#include "Views/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
const QString title = u"Trellow Pluvo"_s;
// The screenshot waits for every size, but never forever.
constexpr int screenshotPollMs = 250;
constexpr int screenshotTimeoutMs = 120'000;
} // namespace Config

bool everySizeArrived(const AppListModel &model)
{
    // Before the list is ready its rows may be empty, and all_of is true for no rows. A ready list
    // without apps does count as complete.
    if (model.phase().kind != AppListPhase::Case::ready)
        return false;
    return std::all_of(
        model.rows().cbegin(), model.rows().cend(), [](const AppRow &row) { return row.scan.has_value(); });
}

} // namespace

void PluvoApp::chooseLanguage()
{
    const QByteArray override = qgetenv("PLUVO_LANG");
    // An empty PLUVO_LANG is handed on as an empty override, while an unset one is handed on as no
    // override.
    Lang::setCurrent(Lang::resolve(QLocale::system().uiLanguages(),
        qEnvironmentVariableIsSet("PLUVO_LANG") ? std::optional(QString::fromUtf8(override)) : std::nullopt));
}

void PluvoApp::chooseAppearance()
{
    const QByteArray chosen = qgetenv("PLUVO_APPEARANCE");
    // The comparison is exact: "Dark" or an empty value leaves the palette alone.
    if (chosen == "dark" || chosen == "light")
        QApplication::setPalette(UxAppearance::palette(chosen == "dark", QApplication::palette()));
}

PluvoApp::Parse PluvoApp::parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString option = arguments[i];
        if (option == u"--demo"_s) {
            options.demo = true;
            continue;
        }
        // Picks the field that the next argument fills. A repeated option overwrites the earlier
        // value, so "--home /a --home /b" leaves "/b".
        std::optional<QString> *target = option == u"--root"_s ? &options.root
            : option == u"--home"_s                            ? &options.home
            : option == u"--screenshot"_s                      ? &options.screenshot
                                                               : nullptr;
        if (!target)
            return {std::nullopt, L(u"알 수 없는 옵션: "_s, u"unknown option: "_s) + option};
        // Only a missing or empty value is refused. "--root --demo" therefore takes "--demo" as
        // the root folder and leaves the demo off.
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
            return {std::nullopt, L(u"값이 필요합니다: "_s, u"a value is needed after "_s) + option};
        *target = arguments[++i];
    }
    // Checked after the loop, so the conflict is found in whatever order the options were given.
    if (options.demo && (options.root || options.home))
        return {std::nullopt,
            L(u"--demo는 --root, --home과 함께 쓸 수 없습니다"_s,
                u"--demo cannot be combined with --root or --home"_s)};
    return {options, {}};
}

QString PluvoApp::usage()
{
    return u"usage: pluvo [--root DIR] [--home DIR] [--screenshot FILE]\n"
           u"       pluvo --demo [--screenshot FILE]\n"
           u"  --demo             open the window on a generated sample Mac\n"
           u"  --screenshot FILE  save the window as FILE once every size has arrived, then quit\n"_s;
}

std::optional<PluvoEnvironment::Paths> PluvoApp::paths(const Options &options)
{
    const PluvoEnvironment::TrustedPaths trusted = PluvoEnvironment::trustedPaths(options.root, options.home);
    if (!trusted.paths)
        QTextStream(stderr) << trusted.error << '\n';
    return trusted.paths;
}

PluvoApp::PluvoApp(Options options, std::shared_ptr<Alerting> alerts)
    : m_options(std::move(options))
    , m_alerts(std::move(alerts))
{ }

// Defined here, where DemoMac and MainWindow are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
PluvoApp::~PluvoApp() = default;

bool PluvoApp::open()
{
    // A working copy: the demo's root and home go in here, and m_options keeps what the command
    // line said.
    Options options = m_options;
    if (options.demo) {
        m_demo = std::make_unique<DemoMac>(&DemoIcon::write);
        if (!m_demo->isValid()) {
            QTextStream(stderr) << L(u"예시 Mac을 만들지 못했습니다\n"_s, u"could not build the sample Mac\n"_s);
            return false;
        }
        options.root = m_demo->mac().root();
        options.home = m_demo->mac().home();
    }
    const auto folders = paths(options);
    if (!folders)
        return false;

    m_mainView = new MainView(*folders);
    m_window = std::make_unique<MainWindow>(m_mainView);
    buildMenu();
    // On the next turn of the event loop: building the window and laying it out for the first
    // time, done together, would hold the GUI thread for more than a frame.
    QTimer::singleShot(0, m_window.get(), &QWidget::show);
    if (m_options.screenshot)
        watchForScreenshot();
    return true;
}

void PluvoApp::buildMenu()
{
    QMenu *appMenu = m_window->menuBar()->addMenu(Config::title);
    QAction *about = appMenu->addAction(L(u"Trellow Pluvo에 관하여"_s, u"About Trellow Pluvo"_s));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, m_window.get(), [window = m_window.get()] {
        QMessageBox::about(window, Config::title,
            L(u"앱과 앱이 남긴 파일을 함께 휴지통으로 옮깁니다."_s,
                u"Moves apps to the Trash together with the files they leave behind."_s));
    });
    // An empty path tells the updater that no bundle was found for the running executable.
    const QString bundle = InstallCleanup::mainBundle(QCoreApplication::applicationFilePath()).value_or(QString());
    const PluvoEnvironment::Paths folders = m_mainView->paths();
    // Has to exist before the menu entry below, which is given a reference to it.
    m_updater = new AppUpdater(
        bundle, folders.home, QProcessEnvironment::systemEnvironment(), UpdaterSettings {.root = folders.root}, this);
    appMenu->addAction(new CheckForUpdatesView(*m_updater, m_alerts, appMenu));
    appMenu->addSeparator();
    appMenu->addAction(m_mainView->orphansAction());
    appMenu->addSeparator();
    QAction *quit = appMenu->addAction(L(u"Trellow Pluvo 종료"_s, u"Quit Trellow Pluvo"_s));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);
}

// Checks every 250 ms whether all sizes are in, and gives up waiting after 120 s, which leaves
// room for about 480 checks. At the deadline the window is saved as it then looks, so exit code 0
// means that the file was written, not that every size arrived.
void PluvoApp::watchForScreenshot()
{
    auto *poll = new QTimer(this);
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    const auto finish = [this, poll, deadline] {
        // Both timers lead here; stopping them keeps the other one from saving a second time.
        poll->stop();
        deadline->stop();
        QCoreApplication::exit(saveScreenshot() ? 0 : 1);
    };
    connect(poll, &QTimer::timeout, this, [this, finish] {
        if (everySizeArrived(m_mainView->model()))
            finish();
    });
    connect(deadline, &QTimer::timeout, this, finish);
    poll->start(Config::screenshotPollMs);
    deadline->start(Config::screenshotTimeoutMs);
}

bool PluvoApp::saveScreenshot() const
{
    // A relative name is resolved against the current directory. The caller must have made sure
    // that a screenshot was asked for, since the optional is read unchecked.
    const QString file = QFileInfo(*m_options.screenshot).absoluteFilePath();
    // No format is passed, so Qt chooses it from the file name's suffix; an unknown suffix makes
    // the save fail.
    if (!m_window->grab().save(file)) {
        QTextStream(stderr) << L(u"스크린샷을 저장하지 못했습니다: "_s, u"could not save the screenshot: "_s) << file
                            << '\n';
        return false;
    }
    // On success standard output gets just the absolute path, which a calling script can read;
    // failures go to standard error.
    QTextStream(stdout) << file << '\n';
    return true;
}
