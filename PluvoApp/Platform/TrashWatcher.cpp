#include "Platform/TrashWatcher.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Only folders count: an application bundle is one, and a file named "*.app" is not an app. Nor
// is a link to one, which would stand for a bundle elsewhere, perhaps one still installed.
QSet<QString> bundlesIn(const QString &folder)
{
    const QStringList names
        = QDir(folder).entryList({u"*.app"_s}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::Hidden);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

TrashWatcher::TrashWatcher(QObject *parent)
    : QObject(parent)
{
    m_burst.setSingleShot(true);
    m_burst.setInterval(burstMs);
    connect(&m_burst, &QTimer::timeout, this, &TrashWatcher::report);
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &TrashWatcher::lookAtChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TrashWatcher::changed);
}

void TrashWatcher::watch(const QStringList &folders)
{
    for (const QString &folder : folders)
        attach(folder, false);
}

void TrashWatcher::attach(const QString &folder, bool isNew)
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

// A removal moving hundreds of items into a Trash changes its folder hundreds of times, several
// changes to one reading of the watcher: each folder is looked at once per turn of the event
// loop, not once per change, which would list a growing folder for every item that arrives.
void TrashWatcher::changed(const QString &folder)
{
    m_changed.insert(folder);
    m_settle.start();
}

void TrashWatcher::lookAtChanged()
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

void TrashWatcher::ignore(const QStringList &paths)
{
    for (const QString &path : paths) {
        m_ignored.insert(path);
        m_pending.removeAll(path);
    }
}

void TrashWatcher::hold(bool held)
{
    m_held = held;
    if (!held && !m_pending.isEmpty())
        m_burst.start();
}

void TrashWatcher::look(const QString &folder)
{
    const QSet<QString> now = bundlesIn(folder);
    QStringList arrived;
    for (const QString &name : now) {
        if (!m_seen.value(folder).contains(name))
            arrived.append(folder + u'/' + name);
    }
    m_seen.insert(folder, now);
    arrived.sort();
    for (const QString &path : std::as_const(arrived)) {
        if (!m_ignored.contains(path) && !m_pending.contains(path))
            m_pending.append(path);
    }
    if (!m_pending.isEmpty() && !m_held)
        m_burst.start();
}

void TrashWatcher::report()
{
    if (m_held)
        return;
    QStringList bundles;
    for (const QString &path : std::as_const(m_pending)) {
        const QFileInfo bundle(path);
        if (bundle.isDir() && !bundle.isSymLink())
            bundles.append(path);
    }
    m_pending.clear();
    if (!bundles.isEmpty())
        Q_EMIT arrived(bundles);
}
