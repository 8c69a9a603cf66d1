/*
 * Starts the executable with the argument 600 and blocks until it runs; the destructor kills it
 * and waits for its end, so no process is left behind.
 */
#include "RunningBundle.h"

using namespace Qt::StringLiterals;

RunningBundle::RunningBundle(const QString &executable)
{
    m_process.start(executable, {u"600"_s});
    m_process.waitForStarted();
}

RunningBundle::~RunningBundle()
{
    m_process.kill();
    m_process.waitForFinished();
}
