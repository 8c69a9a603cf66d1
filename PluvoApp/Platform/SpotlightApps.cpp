#include "Platform/SpotlightApps.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace SpotlightApps {

namespace Config {
const QString query = u"kMDItemContentType == 'com.apple.application-bundle'"_s;
} // namespace Config

QStringList find(const QString &tool)
{
    QProcess process;
    process.setProgram(tool);
    process.setArguments({Config::query});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {};
    // The exit status is not looked at: a query that fails part-way still reports what it found.
    process.waitForFinished(-1);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    return output.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace SpotlightApps
