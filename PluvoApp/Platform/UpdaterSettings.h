#pragma once

#include "System/SystemRoot.h"

#include <QString>

#include <chrono>

/// What the bundle configures for its updater; tests shorten the timeout and name their own versions.
struct UpdaterSettings {
    SystemRoot root = SystemRoot();
    QString version; ///< our own version; the build's when empty
    QString feed; ///< the configured feed; `UpdatePolicy::feedURL` when empty
    std::chrono::milliseconds timeout {std::chrono::seconds(30)};
    qint64 maxFeedBytes = 1024 * 1024;

    friend bool operator==(const UpdaterSettings &, const UpdaterSettings &) = default;
};
