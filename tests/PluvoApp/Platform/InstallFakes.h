#pragma once

#include "Platform/Alerting.h"
#include "Platform/InstallLogging.h"
#include "Platform/ProcessRunning.h"
#include "Removal/Trashing.h"

#include <QMutex>

#include <functional>

/// Records every alert and answers with the next of the given button indices (0 when none is left).
class RecordingAlerts final : public Alerting
{
public:
    explicit RecordingAlerts(QList<int> answers = {})
        : m_answers(std::move(answers))
    { }

    int show(const Alert &alert) override
    {
        shown.append(alert);
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    }

    QList<Alert> shown;

private:
    QList<int> m_answers;
};

/// Keeps the lines that would have gone to the system log; written from any thread.
class RecordingLog final : public InstallLogging
{
public:
    void write(const char *format, const QStringList &arguments) const override
    {
        const QMutexLocker lock(&m_mutex);
        m_lines.append(text(format, arguments));
    }

    QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    mutable QStringList m_lines;
};

/// Answers runs with a function of the program and its arguments and records every call.
class ScriptedRunner final : public ProcessRunning
{
public:
    struct Call {
        QString program;
        QStringList arguments;
        bool detached = false;
        friend bool operator==(const Call &, const Call &) = default;
    };

    std::function<Run(const Call &)> answer = [](const Call &) { return Run {.started = true, .exitStatus = 0}; };

    Run run(const QString &program, const QStringList &arguments) const override
    {
        const Call call {program, arguments};
        record(call);
        return answer(call);
    }

    std::optional<QString> startDetached(const QString &program, const QStringList &arguments) const override
    {
        const Call call {program, arguments, true};
        record(call);
        const Run result = answer(call);
        return result.started ? std::nullopt : std::optional(result.error);
    }

    QList<Call> calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    void record(const Call &call) const
    {
        const QMutexLocker lock(&m_mutex);
        m_calls.append(call);
    }

    mutable QMutex m_mutex;
    mutable QList<Call> m_calls;
};

/// A Trash that refuses every item with one reason.
class RefusingTrasher final : public Trashing
{
public:
    explicit RefusingTrasher(QString reason)
        : m_reason(std::move(reason))
    { }

    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override
    {
        QMap<QString, TrashOutcome> outcomes;
        for (const TrashItem &item : items)
            outcomes.insert(item.path, TrashOutcome::failed(m_reason));
        co_return outcomes;
    }

private:
    QString m_reason;
};
