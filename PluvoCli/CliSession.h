#pragma once

#include "CliArguments.h"
#include "CliConsole.h"
#include "Model/AppListModel.h"
#include "Platform/PluvoEnvironment.h"

#include <memory>

/// Exit statuses of the command line.
/// `incomplete` also covers a declined confirmation: either way, not all of the plan moved.
enum class CliExit { ok = 0, incomplete = 1, usage = 2 };

/// The engine behind every subcommand: the same fully wired list model the window uses, loaded
/// from the tree that --root and --home name.
class CliSession final
{
public:
    /// Checks the folders; on failure the reason is reported on the console and nothing is built.
    static std::unique_ptr<CliSession> open(const CliArguments &arguments, CliConsole &console);

    const PluvoEnvironment::Paths &paths() const { return m_paths; }
    /// Whether the sandbox and group containers are searched (Full Disk Access, no --no-containers).
    bool canReadContainers() const { return m_canReadContainers; }
    AppListModel &model() { return *m_model; }
    CliConsole &console() { return m_console; }

    /// Loads the list, as the window does when it opens.
    QCoro::Task<> load();
    /// Finds the rows the operands name, adding bundles from elsewhere, and picks them when `pick`.
    /// Returns the row ids in operand order, or nothing after reporting the problem.
    QCoro::Task<std::optional<QStringList>> resolve(QStringList operands, bool pick);
    /// Prepares the given rows, with a progress line: with sizes, every row measured in one walk.
    QCoro::Task<> prepare(QStringList ids, AppListModel::Sizing sizing = AppListModel::Sizing::measured);

    const AppRow *row(const QString &id) const;

private:
    CliSession(PluvoEnvironment::Paths paths, bool canReadContainers, std::unique_ptr<AppListModel> model,
        CliConsole &console);

    PluvoEnvironment::Paths m_paths;
    bool m_canReadContainers;
    std::unique_ptr<AppListModel> m_model;
    CliConsole &m_console;
};
