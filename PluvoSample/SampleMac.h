#pragma once

#include "SampleApp.h"
#include "System/PropertyList.h"
#include "System/SystemRoot.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

/// What a sample launchd job property list holds; each key is written only when set.
struct SampleJob {
    std::optional<QString> program;
    QStringList programArguments;
    QVariant associatedBundleIdentifiers; ///< a string or a string list
    PropertyList::Format format = PropertyList::Format::xml;

    friend bool operator==(const SampleJob &, const SampleJob &) = default;
};

/// A macOS-shaped file tree under a root folder, for tests, benchmarks and the demo.
///
/// Every method takes paths in one of three forms: "~/..." (under the home folder), a path
/// already inside the root (kept as it is), or any other absolute macOS path ("/Applications",
/// placed under the root). Each writer creates the parent folders it needs and returns the real
/// path it wrote.
class SampleMac final
{
public:
    /// Creates the root folder; `home` defaults to "<root>/Users/sample" and is created only
    /// when something is written below it, so that a test can make it a symbolic link first.
    explicit SampleMac(const QString &root, const QString &home = {});

    QString root() const { return m_root; }
    QString home() const { return m_home; }
    SystemRoot systemRoot() const { return SystemRoot(m_root); }

    QString path(const QString &path) const;
    /// "<home>/Library/<relative>".
    QString userLibrary(const QString &relative = {}) const;
    /// "<root>/Library/<relative>".
    QString systemLibrary(const QString &relative = {}) const;

    /// An application bundle to describe and then `write()`.
    SampleApp app(const QString &bundlePath) const;

    QString folder(const QString &path) const;
    /// A regular file of `bytes` bytes (really written, not sparse).
    QString file(const QString &path, qint64 bytes = 0) const;
    QString write(const QString &path, const QByteArray &contents) const;
    QString plist(
        const QString &path, const QVariant &contents, PropertyList::Format format = PropertyList::Format::xml) const;
    /// A symbolic link at `path`; an absolute or "~/" target is placed like any other path, a
    /// relative one is stored as given.
    QString symlink(const QString &path, const QString &target) const;
    /// Records when the item at `path` was last opened, as macOS does on a bundle.
    bool setLastUsed(const QString &path, const QDateTime &when) const;

    /// A file directly in a folder of the user's Library: `userFile("Preferences", "com.example.app.plist")`.
    QString userFile(const QString &location, const QString &name, qint64 bytes = 0) const;
    /// A folder directly in a folder of the user's Library holding `files` files of `bytes` bytes together.
    QString userFolder(const QString &location, const QString &name, qint64 bytes = 0, int files = 1) const;
    QString systemFile(const QString &location, const QString &name, qint64 bytes = 0) const;
    QString systemFolder(const QString &location, const QString &name, qint64 bytes = 0, int files = 1) const;

    /// "<folder>/<name>.plist" holding the job's keys and a "Label".
    QString launchJob(const QString &folder, const QString &name, const SampleJob &job) const;
    QString userLaunchAgent(const QString &name, const SampleJob &job) const;
    QString systemLaunchAgent(const QString &name, const SampleJob &job) const;
    QString systemLaunchDaemon(const QString &name, const SampleJob &job) const;

    /// The name macOS gives a per-host preferences file in "Preferences/ByHost".
    static QString byHostName(const QString &bundleID);

private:
    QString filledFolder(const QString &path, qint64 bytes, int files) const;

    QString m_root;
    QString m_home;
};
