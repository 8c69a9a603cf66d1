#pragma once

#include <QString>
#include <QStringList>

/// The apps a person protected from removal, kept by bundle identifier in a settings list of our
/// own (`SettingsFile`). While the file cannot be read as ours, nothing may be removed.
namespace ProtectedApps {

/// $XDG_CONFIG_HOME/Trellow Pluvo/protected.json when that variable holds an absolute path, else
/// <home>/.config/Trellow Pluvo/protected.json.
QString fileOf(const QString &home);

/// The protected identifiers, sorted; or the one-line reason the file cannot be used. A missing
/// file protects nothing and is no problem.
struct Reading {
    QStringList bundleIDs;
    QString problem;

    bool isUsable() const { return problem.isEmpty(); }
    friend bool operator==(const Reading &, const Reading &) = default;
};

Reading read(const QString &file);

/// Protects (`protect`) or stops protecting the given identifiers, under the list's lock, and
/// writes the file when that changes it. Returns what the file holds afterwards, or the problem
/// that left it untouched.
Reading change(const QString &file, const QStringList &bundleIDs, bool protect);

} // namespace ProtectedApps
