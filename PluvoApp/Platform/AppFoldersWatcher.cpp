#include "Platform/AppFoldersWatcher.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QSet<QString> bundlesIn(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({u"*.app"_s}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

AppFoldersWatcher::AppFoldersWatcher(const QStringList &folders, QObject *parent)
    : QObject(parent)
{
    m_burst.setSingleShot(true);
    m_burst.setInterval(burstMs);
    connect(&m_burst, &QTimer::timeout, this, &AppFoldersWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &AppFoldersWatcher::look);
    for (const QString &folder : folders)
        attach(folder);
}

void AppFoldersWatcher::attach(const QString &folder)
{
    if (m_seen.contains(folder))
        return;
    if (QFileInfo(folder).isDir()) {
        m_seen.insert(folder, bundlesIn(folder));
        m_watcher.addPath(folder);
        return;
    }
    QString parent = folder;
    do {
        parent = parent.left(parent.lastIndexOf(u'/'));
    } while (!parent.isEmpty() && !QFileInfo(parent).isDir());
    if (parent.isEmpty() || m_waiting.value(parent).contains(folder))
        return;
    m_waiting[parent].append(folder);
    m_watcher.addPath(parent);
}

// Other entries come and go too (a settings file, Finder's own): only a change of bundles counts.
void AppFoldersWatcher::look(const QString &path)
{
    bool moved = false;
    if (const auto seen = m_seen.find(path); seen != m_seen.end()) {
        const bool there = QFileInfo(path).isDir();
        QSet<QString> now = there ? bundlesIn(path) : QSet<QString>();
        moved = now != *seen;
        *seen = std::move(now);
        // A folder taken away is watched for again from its parent.
        if (!there) {
            m_seen.remove(path);
            m_watcher.removePath(path);
            attach(path);
        }
    }
    // A folder that appears may bring bundles with it; it is watched from now on.
    for (const QString &folder : m_waiting.take(path)) {
        if (QFileInfo(folder).isDir()) {
            m_seen.insert(folder, {});
            m_watcher.addPath(folder);
            look(folder);
        } else {
            attach(folder);
        }
    }
    if (moved)
        m_burst.start();
}
