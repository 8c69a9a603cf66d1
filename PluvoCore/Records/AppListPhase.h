#pragma once

#include "Records/RemovalReport.h"

#include <optional>

/// The phase of the list model.
struct AppListPhase {
    enum class Case { loading, ready, removing, done };

    Case kind = Case::loading;
    RemovalReport report; ///< meaningful for `done`
    qint64 bytes = 0; ///< bytes moved to the Trash; meaningful for `done`
    std::optional<QString> journal; ///< for `done`: the removal's journal, which puts it back; none when not written
    QStringList resetApps; ///< for `done` after a reset: the names of the apps reset; empty after a removal

    static AppListPhase loading() { return {}; }
    static AppListPhase ready() { return {Case::ready, {}, 0, std::nullopt, {}}; }
    static AppListPhase removing() { return {Case::removing, {}, 0, std::nullopt, {}}; }
    static AppListPhase done(const RemovalReport &report, qint64 bytes,
        const std::optional<QString> &journal = std::nullopt, const QStringList &resetApps = {})
    {
        return {Case::done, report, bytes, journal, resetApps};
    }

    friend bool operator==(const AppListPhase &, const AppListPhase &) = default;
};
