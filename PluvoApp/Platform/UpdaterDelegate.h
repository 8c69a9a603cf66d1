#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

/// Answers the updater's question which feed to read: the override from the environment captured
/// at start, or nothing, so that the configured feed applies.
class UpdaterDelegate final
{
public:
    explicit UpdaterDelegate(QProcessEnvironment environment);

    std::optional<QString> feedURLString() const;
    const QProcessEnvironment &environment() const { return m_environment; }

private:
    QProcessEnvironment m_environment;
};
