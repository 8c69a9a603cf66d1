/*
 * Lets tests wait for asynchronous work, by polling a condition or by holding coroutines at a
 * gate.
 */
#include "CoroTest.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QElapsedTimer>

bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QCoro::Task<> Gate::pass()
{
    if (m_open)
        co_return;
    ++m_waiting;
    co_await qCoro(this, &Gate::opened);
    --m_waiting;
}

void Gate::open()
{
    // Set before the signal, so that a coroutine resumed by it passes straight through if it comes
    // to the gate again.
    m_open = true;
    Q_EMIT opened();
}
