#pragma once

#include "Platform/BundleFolderWatch.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

/// Watches the `files` folders of Trashes for application bundles arriving in them, and reports
/// the bundles of one short burst together, so that several apps dragged to the Trash at once
/// come as one. Bundles this program moved itself are told to it with `ignore()`; while it is
/// held (a removal of ours runs), arrivals wait.
class TrashWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrashWatcher)

public:
    /// How long after the last arrival the burst is reported.
    static constexpr int burstMs = 800;

    explicit TrashWatcher(QObject *parent = nullptr);

    /// Watches these folders from now on; what is in them now has not arrived. A folder that is
    /// not there yet (no Trash was ever used) is watched for from its nearest existing parent, and
    /// everything in it when it appears has arrived.
    void watch(const QStringList &folders);
    QStringList folders() const { return m_folders.folders(); }

    /// Paths that will arrive, or did, by our own hand: never reported.
    void ignore(const QStringList &paths);
    void hold(bool held);

Q_SIGNALS:
    /// Bundles that arrived, by path, in the order they were seen.
    void arrived(const QStringList &bundles);

private:
    void arrive(const QString &folder, const QSet<QString> &before, const QSet<QString> &now);
    void report();

    // A link named "*.app" stands for a bundle elsewhere, perhaps one still installed.
    BundleFolderWatch m_folders {BundleFolderWatch::Links::skip};
    QSet<QString> m_ignored;
    QStringList m_pending;
    QTimer m_burst;
    bool m_held = false;
};
