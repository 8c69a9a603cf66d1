#pragma once

#include <QStringList>

/// The identifiers a name found in a Library folder may stand for: the name itself, then up to
/// three shorter forms with a leading "group"/"groups" segment or a ten-character team prefix
/// removed. A remainder of a single label is never produced.
QStringList candidateIdentities(const QString &name);

/// Whether a name segment has the shape of a developer team identifier: ten upper-case ASCII
/// letters and digits.
bool isTeamPrefix(QStringView segment);
