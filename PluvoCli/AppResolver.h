#pragma once

#include "Records/AppRow.h"

#include <QHash>

/// How the command line's APP operands map to rows of the list.
struct AppResolution {
    QStringList order; ///< the operands, in the order given
    QHash<QString, QString> rowIds; ///< operand → id of the listed row it names
    QStringList bundles; ///< bundle paths from elsewhere, to add to the list
    QString error; ///< a one-line reason when some operand names no app or several
};

/// Whether the operand names a bundle by its path: anything with a slash, or an existing "*.app"
/// folder.
bool isPathOperand(const QString &operand);

/// Matches each operand as a bundle path (anything with a slash, or an existing "*.app" folder),
/// then as a bundle identifier, then as an app name without regard to case.
AppResolution resolveApps(const QStringList &operands, const QList<AppRow> &rows);

/// The path a bundle operand stands for once it is added to the list.
QString resolvedBundle(const QString &operand);
