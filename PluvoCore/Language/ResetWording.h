#pragma once

#include "Records/RemovalPlan.h"
#include "Records/RemovalReport.h"

/// The words of resetting an app: the row's command, the sheet that offers the app's own items,
/// and the sentence after it. Shared by the window and the command line.
namespace ResetWording {

/// The row's command, "Reset…".
QString action();
/// What the command does, for assistive technology.
QString actionDescription();
/// The sheet's title: "Reset Example?".
QString sheetHeadline(const QString &name);
/// What a reset does and does not touch.
QString sheetNote(const QString &name);
/// The titles of the sheet's three groups and the lines under them.
QString regenerableTitle();
QString appDataTitle();
QString appDataNote();
QString sharedTitle();
QString sharedNote(const QString &otherApp);
/// "3 items, 1.2 MB will move to the Trash." for what is ticked, or a request to tick something.
QString tickedSummary(const std::optional<RemovalPlan> &plan);
/// The sheet's accept button, "Reset".
QString confirm();

/// Why an app cannot be reset now.
QString quitFirst(const QString &name);
QString nothingToReset(const QString &name);
QString protectedApp(const QString &name);

/// "Example was reset: 3 items, 1.2 MB moved to the Trash.", or that nothing moved.
QString resultHeadline(const QStringList &apps, const RemovalReport &report, qint64 bytes);

} // namespace ResetWording
