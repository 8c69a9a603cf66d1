#pragma once

#include "Platform/DirectTrasher.h"

/// Asks Finder, through the script runner, to move a whole batch to the Trash in one request, so
/// that items can be put back and protected items prompt for a password. When the system does not
/// let us control Finder, the batch goes to the direct trasher instead.
class FinderTrasher final : public Trashing
{
public:
    static constexpr const char16_t *defaultScriptRunner = u"/usr/bin/osascript";

    FinderTrasher(QString scriptRunner, DirectTrasher fallback);

    const QString &scriptRunner() const { return m_scriptRunner; }
    const DirectTrasher &fallback() const { return m_fallback; }

    /// Items whose folder is no longer the one they were checked in fail without reaching Finder,
    /// which can only be handed paths.
    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override;

private:
    /// The exit status and error output of one script run; status -1 when it could not start.
    struct ScriptResult {
        int status = 0;
        QString errorOutput;
        friend bool operator==(const ScriptResult &, const ScriptResult &) = default;
    };

    static ScriptResult runFinder(const QString &scriptRunner, const QStringList &paths);
    static QString failureReason(const ScriptResult &result);

    QString m_scriptRunner;
    DirectTrasher m_fallback;
};
