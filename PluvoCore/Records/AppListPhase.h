#pragma once

#include "Records/RemovalReport.h"

/// The phase of the list model.
struct AppListPhase {
    enum class Case { loading, ready, removing, done };

    Case kind = Case::loading;
    RemovalReport report; ///< meaningful for `done`
    qint64 bytes = 0; ///< bytes moved to the Trash; meaningful for `done`

    static AppListPhase loading() { return {}; }
    static AppListPhase ready() { return {Case::ready, {}, 0}; }
    static AppListPhase removing() { return {Case::removing, {}, 0}; }
    static AppListPhase done(const RemovalReport &report, qint64 bytes) { return {Case::done, report, bytes}; }

    friend bool operator==(const AppListPhase &, const AppListPhase &) = default;
};
