/*
 * Builds a log line by cutting the format at each "%s" and joining the pieces with the arguments.
 */
#include "Platform/InstallLogging.h"

using namespace Qt::StringLiterals;

QString InstallLogging::text(const char *format, const QStringList &arguments)
{
    const QStringList pieces = QString::fromUtf8(format).split(u"%s"_s);
    QString line = pieces.first();
    // A missing argument leaves its place empty, and surplus ones are ignored.
    for (qsizetype i = 1; i < pieces.size(); ++i)
        line += arguments.value(i - 1) + pieces[i];
    return line;
}
