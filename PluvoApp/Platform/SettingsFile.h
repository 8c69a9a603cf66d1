#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// The small lists a person keeps in our settings folder (protected apps, items never to offer):
/// each a JSON object of a format number and one array of strings. A list is read bounded, as a
/// regular file reached without a link, and changed only under an exclusive lock, written whole or
/// not at all. A file we cannot read as ours is reported, with why, and never overwritten.
namespace SettingsFile {

/// What one list is.
struct Kind {
    QString fileName; ///< in the settings folder, such as "protected.json"
    QString key; ///< the array's key, such as "bundleIDs"
    bool (*isEntry)(const QString &text);
    /// How the list is named in messages, in the current language.
    QString (*listName)();
};

/// The entries, sorted once each; or the one-line reason, naming the file, that the list cannot be
/// used. A missing file holds nothing and is no problem.
struct Reading {
    QStringList entries;
    QString problem;

    bool isUsable() const { return problem.isEmpty(); }
    friend bool operator==(const Reading &, const Reading &) = default;
};

/// $XDG_CONFIG_HOME/Trellow Pluvo/<fileName> when that variable holds an absolute path, else
/// <home>/.config/Trellow Pluvo/<fileName>.
QString fileOf(const QString &home, const QString &fileName);

Reading read(const QString &file, const Kind &kind);

/// Reads the list under the settings folder's lock, hands its entries to `edit` and writes what
/// comes back when that differs, before the lock is let go, so that two changes made at the same
/// moment both last. Returns what the file holds afterwards, or the problem that left it untouched.
Reading change(const QString &file, const Kind &kind, const std::function<QStringList(QStringList)> &edit);

} // namespace SettingsFile
