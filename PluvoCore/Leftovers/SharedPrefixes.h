#pragma once

#include "Records/AppIdentity.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

/// Identifier prefixes that say nothing about who made an app: those that frameworks, hosting
/// services and the platform hand to many makers ("com.github", "com.electron"), and those under
/// which known apps of several signing teams live ("io.gitlab", "org.mozilla"). Below such a
/// prefix a maker's own part is one label longer ("io.gitlab.alice").
namespace SharedPrefixes {

/// A maker's prefix is an identifier's first two labels, or its first three below a shared prefix.
constexpr qsizetype shortestPrefix = 2;
constexpr qsizetype longestPrefix = 3;

/// The fixed prefixes of two labels, case folded.
bool isFixed(const QString &foldedPrefix);

/// The distinct signing teams of the apps whose case-folded bundle identifiers lie below each of
/// their prefixes of two and three labels.
QHash<QString, QSet<QString>> teamsUnder(const QList<AppIdentity> &apps);

} // namespace SharedPrefixes
