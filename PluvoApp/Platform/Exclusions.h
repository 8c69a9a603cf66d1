#pragma once

#include <QString>
#include <QStringList>

/// The items a person chose never to be offered again, kept by absolute path in a settings list of
/// our own (`SettingsFile`), beside the protected apps and with the same care: an excluded item and
/// everything inside it is never planned, and while the file cannot be read nothing is removed.
namespace Exclusions {

/// $XDG_CONFIG_HOME/Trellow Pluvo/excluded.json when that variable holds an absolute path, else
/// <home>/.config/Trellow Pluvo/excluded.json.
QString fileOf(const QString &home);

/// The excluded paths, sorted; or the one-line reason the file cannot be used. A missing file
/// excludes nothing and is no problem.
struct Reading {
    QStringList paths;
    QString problem;

    bool isUsable() const { return problem.isEmpty(); }
    friend bool operator==(const Reading &, const Reading &) = default;
};

Reading read(const QString &file);

/// Excludes (`exclude`) or offers again the given absolute paths, under the list's lock, and
/// writes the file when that changes it. Returns what the file holds afterwards, or the problem
/// that left it untouched.
Reading change(const QString &file, const QStringList &paths, bool exclude);

} // namespace Exclusions
