#include "RunningBundle.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The other user's process is the executable only once setpriv has changed users and replaced
// itself with it; until then the process table shows setpriv.
bool runsExecutable(qint64 process, const QString &executable)
{
    return QFileInfo(u"/proc/"_s + QString::number(process) + u"/exe"_s).symLinkTarget() == executable;
}

} // namespace

RunningBundle::RunningBundle(const QString &executable)
{
    m_process.start(executable, {u"600"_s});
    m_process.waitForStarted();
}

RunningBundle::RunningBundle(const QString &executable, uid_t asUser)
{
    const QString user = QString::number(asUser);
    m_process.start(
        u"setpriv"_s, {u"--reuid="_s + user, u"--regid="_s + user, u"--clear-groups"_s, executable, u"600"_s});
    m_process.waitForStarted();
    while (isRunning() && !runsExecutable(m_process.processId(), executable) && !m_process.waitForFinished(10)) { }
}

RunningBundle::~RunningBundle()
{
    m_process.kill();
    m_process.waitForFinished();
}

// A process that ended stays in the table as a zombie until it is reaped: its state is 'Z'.
bool RunningBundle::isAlive() const
{
    const qint64 process = m_process.processId();
    QFile stat(u"/proc/"_s + QString::number(process) + u"/stat"_s);
    if (process <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.read(4096);
    const qsizetype end = text.lastIndexOf(") ");
    return end >= 0 && text.size() > end + 2 && text.at(end + 2) != 'Z';
}
