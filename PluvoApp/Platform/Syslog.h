#pragma once

#include "Platform/InstallLogging.h"

/// Writes the install steps' lines with syslog(3), at the default facility.
class Syslog final : public InstallLogging
{
public:
    void write(const char *format, const QStringList &arguments) const override;
};
