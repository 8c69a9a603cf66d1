#include "Platform/BundleFolderWatch.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

BundleFolderWatch::BundleFolderWatch(Links links, QObject *parent)
    : QObject(parent)
    , m_links(links)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &BundleFolderWatch::lookAtChanged);
    // Moving hundreds of items into a folder changes it hundreds of times, several changes to one
    // reading of the watcher: listing the folder for each would list a growing folder per item.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &folder) {
        m_changed.insert(folder);
        m_settle.start();
    });
}

void BundleFolderWatch::watch(const QStringList &folders)
{
    for (const QString &folder : folders)
        attach(folder, false);
}

void BundleFolderWatch::attach(const QString &folder, bool isNew)
{
    if (m_seen.contains(folder))
        return;
    if (QFileInfo(folder).isDir()) {
        m_seen.insert(folder, isNew ? QSet<QString>() : bundlesIn(folder));
        m_watcher.addPath(folder);
        if (isNew)
            look(folder);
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

void BundleFolderWatch::lookAtChanged()
{
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString &folder : changed) {
        if (m_seen.contains(folder))
            look(folder);
        const QStringList waiting = m_waiting.take(folder);
        for (const QString &target : waiting)
            attach(target, true);
    }
}

void BundleFolderWatch::look(const QString &folder)
{
    const bool there = QFileInfo(folder).isDir();
    QSet<QString> now = there ? bundlesIn(folder) : QSet<QString>();
    const QSet<QString> before = m_seen.value(folder);
    if (there) {
        m_seen.insert(folder, now);
    } else {
        // A folder taken away is watched for again from its parent.
        m_seen.remove(folder);
        m_watcher.removePath(folder);
        attach(folder, false);
    }
    if (now != before)
        Q_EMIT changed(folder, before, now);
}

// Only folders count: an application bundle is one, and a file named "*.app" is not an app.
QSet<QString> BundleFolderWatch::bundlesIn(const QString &folder) const
{
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    if (m_links == Links::skip)
        filters |= QDir::NoSymLinks;
    const QStringList names = QDir(folder).entryList({u"*.app"_s}, filters);
    return QSet<QString>(names.cbegin(), names.cend());
}
