#pragma once

#include "SampleMac.h"

#include <QDateTime>
#include <QStringList>

/// How large a generated sample Mac is.
struct SampleShape {
    int apps = 36; ///< applications in the application folders
    int nestedPerApp = 2; ///< nested bundles per application: login item, extension, XPC service, ...
    int filesPerLeftover = 2; ///< files in each leftover folder
    qint64 bytesPerFile = 16 * 1024;
    bool leftovers = true; ///< also the Library items, launchd jobs and helpers of each application
    QDateTime today = QDateTime::currentDateTimeUtc(); ///< last-used dates fall in the year before it
    quint32 seed = 2026;
    QString iconFile; ///< named by every application as its "CFBundleIconFile"; none when empty

    friend bool operator==(const SampleShape &, const SampleShape &) = default;
};

/// Fills a sample Mac with realistic applications and what they leave behind: signed apps with
/// groups and nested helpers, a shared group container, an app in a sub-folder of
/// "/Applications" and one in "~/Applications", system apps, launch agents and daemons,
/// privileged helpers, orphaned leftovers and last-used dates from a year ago to today. The
/// same shape and seed always give the same tree.
namespace SampleGenerator {

/// Writes the tree and returns the bundle paths of the applications in the application folders.
QStringList generate(const SampleMac &mac, const SampleShape &shape = {});

} // namespace SampleGenerator
