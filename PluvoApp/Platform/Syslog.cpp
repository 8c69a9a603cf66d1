#include "Platform/Syslog.h"

#include <syslog.h>

void Syslog::write(const char *format, const QStringList &arguments) const
{
    // Every fixed line has one or two placeholders; a second argument that the format does not
    // use is ignored by syslog.
    const QByteArray first = arguments.value(0).toUtf8();
    const QByteArray second = arguments.value(1).toUtf8();
    syslog(LOG_NOTICE, format, first.constData(), second.constData());
}
