/*
 * Takes over the environment it is given and looks up the feed override afresh on each call.
 */
#include "Platform/UpdaterDelegate.h"

#include "Install/UpdatePolicy.h"

UpdaterDelegate::UpdaterDelegate(QProcessEnvironment environment)
    : m_environment(std::move(environment))
{ }

std::optional<QString> UpdaterDelegate::feedURLString() const
{
    return UpdatePolicy::feedOverride(m_environment);
}
