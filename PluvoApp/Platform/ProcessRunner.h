#pragma once

#include "Platform/ProcessRunning.h"

/// Runs programs with `QProcess`; safe to use from any thread.
class ProcessRunner final : public ProcessRunning
{
public:
    Run run(const QString &program, const QStringList &arguments) const override;
    std::optional<QString> startDetached(const QString &program, const QStringList &arguments) const override;
};
