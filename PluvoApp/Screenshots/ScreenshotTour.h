#pragma once

#include "Language/Lang.h"

#include <QDir>
#include <QStringList>

class DemoMac;
class MainView;
class PathLine;
class QWidget;

/// Walks the window through its main states on a generated sample Mac, as a person would use it,
/// and saves each state as a PNG file in light and dark appearance: the Full Disk Access sheet
/// at start-up, the unused list with its summary, the detail pane of two picked apps, the
/// confirmation sheet, the removal under way, the result with problems, the empty states, the list
/// sorted by size with the sort control focused and open, a path line's "Never offer this item" and
/// the item then among what stays, the reset sheet and its result, the focus ring on each kind of
/// control, protected rows, the leftovers of removed apps, the group of related items, the result
/// with what was left behind and after putting back, the sheet about an app moved to the Trash by
/// hand, and the result with nothing moved.
class ScreenshotTour final
{
public:
    /// When a state is shot: once the window has settled, or at once, before the loop turns again.
    enum class Moment { settled, now };

    explicit ScreenshotTour(QDir folder);

    /// The whole walk in one language; the files are named "<state>-<lang>-<light|dark>.png".
    bool run(Lang lang);

    const QStringList &files() const { return m_files; }

private:
    bool shoot(MainView &view, const QString &state, Lang lang, Moment moment = Moment::settled);
    bool shootFocus(MainView &view, Lang lang);
    bool shootProtected(MainView &view, Lang lang);
    bool shootOrphans(MainView &view, Lang lang);
    bool shootRelated(MainView &view, const DemoMac &demo, Lang lang);
    bool shootTrashArrival(MainView &view, const DemoMac &demo, Lang lang);

    QDir m_folder;
    QStringList m_files;
    /// The path line whose menu is up, drawn over the window in the shots while it is.
    PathLine *m_menuLine = nullptr;
    /// The sort control's open list, drawn over the window in the shots while it is up.
    QWidget *m_popup = nullptr;
};
