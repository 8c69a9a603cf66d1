#pragma once

#include <QString>
#include <QStringList>

/// The system log of the install steps; tests replace it to read what was logged. Safe to call
/// from any thread.
class InstallLogging
{
public:
    virtual ~InstallLogging() = default;

    /// Logs one of the install steps' fixed lines: `format` holds a "%s" for each argument in turn.
    virtual void write(const char *format, const QStringList &arguments) const = 0;

    /// The line as it reads once the arguments are in place.
    static QString text(const char *format, const QStringList &arguments);
};
