#pragma once

#include "System/SystemRoot.h"

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

/// The pure decisions of the updater: is the running bundle installed, should the updater start,
/// which feed does it read, may a feed address be fetched, and is a version newer than ours.
namespace UpdatePolicy {

inline const QString skipEnvKey = QStringLiteral("PLUVO_SKIP_UPDATE");
inline const QString feedEnvKey = QStringLiteral("PLUVO_UPDATE_FEED");
/// The appcast the bundle is configured with.
inline const QString feedURL = QStringLiteral("https://www.brisolo.com/pluvo/appcast.xml");

/// Whether the bundle lies directly in "/Applications" or in the home folder's "Applications".
bool isInstalled(const QString &bundlePath, const QString &home, const SystemRoot &root = SystemRoot());

/// Installed, and not switched off by the skip variable set to exactly "1".
bool shouldStartUpdater(const QString &bundlePath, const QString &home, const QProcessEnvironment &environment,
    const SystemRoot &root = SystemRoot());

/// The feed variable trimmed of spaces and tabs; nothing when absent or blank. Not validated.
std::optional<QString> feedOverride(const QProcessEnvironment &environment);

/// An https address with a host: the only kind of feed fetched by default and the only kind of
/// release page ever opened.
bool isSecureURL(const QUrl &url);

/// Plain http on the loopback host, where tests serve feeds: allowed only for a feed given through
/// the environment, and for its redirects.
bool isLoopbackHttpURL(const QUrl &url);

/// Whether `candidate` is a later version than `current` ("1.10" is later than "1.9"; a text that
/// does not start with a number is never later).
bool isNewer(const QString &candidate, const QString &current);

} // namespace UpdatePolicy
