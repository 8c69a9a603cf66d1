#pragma once

#include <QString>
#include <QStringList>

/// The apps a person protected from removal, kept by bundle identifier in a small settings file
/// of our own. The file is written whole or not at all, read back with the bounded reader, and a
/// file we cannot read as ours is reported and left exactly as it is, never emptied.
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

/// Protects (`protect`) or stops protecting the given identifiers and writes the file when that
/// changes it. Returns what the file holds afterwards, or the problem that left it untouched.
Reading change(const QString &file, const QStringList &bundleIDs, bool protect);

} // namespace ProtectedApps
