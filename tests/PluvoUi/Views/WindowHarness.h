#pragma once

#include "Language/Lang.h"
#include "RunningBundle.h"
#include "SampleMac.h"
#include "TrashSandbox.h"
#include "Views/AppRowDelegate.h"
#include "Views/MainView.h"

#include <QAccessibleInterface>
#include <QTemporaryDir>

#include <memory>

class AppListView;
class AppRowsView;
class DetailView;

/// The main window, built through the real composition root on a small generated Mac and shown
/// offscreen, for tests that use it as a person would. The Mac holds Alpha (unused, with
/// leftovers of every kind and one related item), Beta (unused), Gamma (used last week) and
/// Runner, which runs as a real process. With `Unused::none` every app was used recently.
/// Whatever the window moves to the Trash lands in a Trash of the harness's own.
class WindowHarness final
{
public:
    enum class Unused { some, none };

    struct Options {
        Lang lang = Lang::en;
        Unused unused = Unused::some;
        /// Further apps, "Extra 1" to "Extra N", used last week.
        int extraApps = 0;
        /// The extra apps were last used over a year ago instead.
        bool extrasUnused = false;
        /// Shown as the application shows it: in its main window, under a menu bar with a menu.
        bool inMainWindow = false;
        /// Lists the folders the Full Disk Access probe tries; the real file system by default.
        FullDiskAccessProbe::Listing listing = FullDiskAccessProbe::listFolder;
    };

    explicit WindowHarness(Lang lang = Lang::en, Unused unused = Unused::some);
    explicit WindowHarness(const Options &options);
    ~WindowHarness();
    WindowHarness(const WindowHarness &) = delete;
    WindowHarness &operator=(const WindowHarness &) = delete;

    MainView &view() const { return *m_view; }
    /// The window on screen: the main window when asked for, else the view itself.
    QWidget &top() const { return *m_top; }
    AppListModel &model() const { return m_view->model(); }
    AppListView &list() const;
    AppRowsView &rows() const;
    DetailView &detail() const;
    const SampleMac &mac() const { return *m_mac; }

    /// The bundle path of one of the sample apps, by name.
    QString bundle(const QString &name) const;
    /// Paths of Alpha's leftovers, by kind.
    QString alphaCache() const;
    QString alphaSupport() const;
    QString alphaSystemItem() const;
    QString alphaContainer() const;
    /// Probably Alpha's: named by its identifier and a dash.
    QString alphaRelated() const;
    const TrashSandbox &trash() const { return *m_trash; }

    bool isExposed() const { return m_exposed; }
    bool waitUntilReady();
    bool waitUntilSized();

    /// The list row of the app, or an invalid index when it is not shown.
    QModelIndex row(const QString &name) const;
    /// The list row of the app as assistive technology sees it, or null when it is not shown.
    QAccessibleInterface *accessibleRow(const QString &name) const;
    /// Clicks a row's checkbox, its "Quit" link, or elsewhere on the row.
    void click(const QString &name, AppRowDelegate::Hit where);
    QStringList shownApps() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TrashSandbox> m_trash;
    std::unique_ptr<SampleMac> m_mac;
    std::unique_ptr<RunningBundle> m_runner;
    std::unique_ptr<QWidget> m_top; // the view, or the main window that holds it
    MainView *m_view = nullptr;
    Lang m_previousLang;
    bool m_exposed = false;
};
