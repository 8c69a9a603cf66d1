#pragma once

#include <QCoroTask>
#include <QObject>

#include <functional>

/// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 5000);

/// Runs a task to its end on a nested event loop and returns its value.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<> &&task)
{
    QCoro::waitFor(std::move(task));
}

/// A door that coroutines wait at until the test opens it: lets a test decide exactly when a
/// fake asynchronous service completes.
class Gate final : public QObject
{
    Q_OBJECT

public:
    QCoro::Task<> pass();
    void open();
    bool isOpen() const { return m_open; }
    int waiting() const { return m_waiting; }

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
    int m_waiting = 0;
};
