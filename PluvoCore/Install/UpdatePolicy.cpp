/*
 * Answers the updater's yes-or-no questions from the values passed in: paths, environment,
 * addresses and version texts. The functions keep no state and fetch nothing. The feed override
 * comes back as plain text, so a caller has to put it through the address checks itself.
 */
#include "Install/UpdatePolicy.h"

#include <QRegularExpression>
#include <QVersionNumber>

using namespace Qt::StringLiterals;

namespace UpdatePolicy {

namespace {

// A numeric loopback address or the loopback name; a host name that merely starts with "127." is not.
bool isLoopbackHost(const QString &host)
{
    static const QRegularExpression ipv4Loopback(u"^127(\\.\\d{1,3}){3}$"_s);
    return host == u"localhost" || host == u"::1" || ipv4Loopback.match(host).hasMatch();
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

bool isInstalled(const QString &bundlePath, const QString &home, const SystemRoot &root)
{
    // The path must come without a trailing slash. "/Applications/X.app/" would give
    // "/Applications/X.app" as the parent and count as not installed, as does an app in a
    // subfolder of "Applications".
    const qsizetype slash = bundlePath.lastIndexOf(u'/');
    if (slash < 0)
        return false;
    const QStringView parent = QStringView(bundlePath).left(slash);
    return parent == root.path(u"/Applications"_s) || parent == QString(home + u"/Applications"_s);
}

bool shouldStartUpdater(
    const QString &bundlePath, const QString &home, const QProcessEnvironment &environment, const SystemRoot &root)
{
    if (environment.contains(skipEnvKey) && environment.value(skipEnvKey) == u"1")
        return false;
    return isInstalled(bundlePath, home, root);
}

std::optional<QString> feedOverride(const QProcessEnvironment &environment)
{
    const QString value = environment.value(feedEnvKey);
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && isSpaceOrTab(value[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(value[end - 1]))
        --end;
    // A value of blanks alone leaves both ends at the same index, and so reads like an unset
    // variable.
    if (begin == end)
        return std::nullopt;
    return value.mid(begin, end - begin);
}

bool isSecureURL(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && url.scheme() == u"https";
}

bool isLoopbackHttpURL(const QUrl &url)
{
    return url.isValid() && url.scheme() == u"http" && isLoopbackHost(url.host());
}

bool isNewer(const QString &candidate, const QString &current)
{
    const QVersionNumber theirs = QVersionNumber::fromString(candidate);
    // If `current` does not start with a number it parses to a null version, and a candidate such
    // as "1.0" counts as later.
    return !theirs.isNull() && QVersionNumber::compare(theirs, QVersionNumber::fromString(current)) > 0;
}

} // namespace UpdatePolicy
