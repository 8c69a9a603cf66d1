#pragma once

#include "SampleMac.h"

#include <QStringList>

/// One item of the related tree: the app it is related to, by which rule and key, or none.
struct RelatedCase {
    const char *what;
    QString path;
    QString app; ///< the name of the app it is related to; empty when no app may be offered it
    QString rule;
    QString key;
};

/// Apps and Library items on a sample Mac that the related rules find, and the traps they must
/// leave alone: "App Name" (com.maker.app, team ABCDE12345, the only app of its maker), three apps
/// of the maker Duet (one with a longer identifier than another's), an app of a framework's
/// prefix and an app with a three-letter name, which embeds the same framework's service as
/// App Name.
struct RelatedTree {
    QStringList bundles;
    QList<RelatedCase> cases;

    static RelatedTree write(const SampleMac &mac);
};
