#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// An update feed in the appcast format: an RSS channel whose items each describe one release.
namespace Appcast {

/// One release of the feed, as much of it as the update check uses.
struct Release {
    QString version; ///< the machine version compared with ours
    QString displayVersion; ///< the version shown to people; the machine version when the feed has none
    QString page; ///< the release's web page, else the channel's; empty when the feed names none

    friend bool operator==(const Release &, const Release &) = default;
};

/// The release with the highest version; nothing when the bytes are not an RSS document or no
/// item carries a version. Enclosures (the installers themselves) are read only for their version.
std::optional<Release> newest(const QByteArray &feed);

} // namespace Appcast
