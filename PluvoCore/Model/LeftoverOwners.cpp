/*
 * Merges two application lists into one without duplicates, using a map from id to index in the
 * result.
 */
#include "Model/LeftoverOwners.h"

#include <QHash>

QList<AppIdentity> otherApps(const QList<AppIdentity> &owners, const QList<AppIdentity> &listed, const QString &appId)
{
    QList<AppIdentity> others;
    QHash<QString, qsizetype> position;
    const auto add = [&](const AppIdentity &app) {
        if (app.id() == appId)
            return;
        if (auto it = position.constFind(app.id()); it != position.cend()) {
            // Replaces in place, so the first position is kept: owners A, B and listed B, C give
            // A, listed B, C.
            others[*it] = app;
        } else {
            position.insert(app.id(), others.size());
            others.append(app);
        }
    };
    for (const AppIdentity &owner : owners)
        add(owner);
    for (const AppIdentity &app : listed)
        add(app);
    return others;
}
