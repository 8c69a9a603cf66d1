#pragma once

#include "SampleMac.h"

#include <QStringList>

/// One item of the related tree: the app it is related to, by which rule and key, or none; and
/// the group of removed apps' leftovers it is listed in, or none.
struct RelatedCase {
    const char *what;
    QString path;
    QString app; ///< the name of the app it is related to; empty when no app may be offered it
    QString rule;
    QString key;
    QString orphan; ///< the identifier of its orphan group; empty when it is no orphan
};

/// Apps and Library items on a sample Mac that the related rules find, and the traps they must
/// leave alone: "App Name" (com.maker.app, team ABCDE12345, the only app of its maker), three apps
/// of the maker Duet (one with a longer identifier than another's), an app of a framework's
/// prefix and an app with a three-letter name, which embeds the same framework's service as
/// App Name; then pairs of apps that meet: under a hosting prefix, a name continued into another
/// product's, a service beside its main app lying in the Trash, two editions, a maker folder with
/// another app's data, one team under two prefixes, one name from two makers, and App Name and
/// Zed through their framework's service. Some items are the leftovers of removed apps, which
/// only the orphans search lists.
struct RelatedTree {
    QStringList bundles; ///< the installed apps
    QStringList trashed; ///< the apps lying in the home's ".Trash" and in the freedesktop Trash
    QList<RelatedCase> cases;

    static RelatedTree write(const SampleMac &mac);
};
