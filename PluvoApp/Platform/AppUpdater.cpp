/*
 * Fetches the appcast and reports through `checked` how its newest release compares with ours. One
 * request runs at a time: m_canCheck falls when it starts and rises again in finish. The handlers
 * that cut a download short note the reason in a shared Stop before they abort, and the finished
 * handler turns that reason, or else the reply itself, into the outcome.
 */
#include "Platform/AppUpdater.h"

#include "Install/Appcast.h"
#include "Install/UpdatePolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Why a download was stopped before its end, when we stopped it.
enum class Stop { none, timedOut, tooLarge, redirectRefused };

} // namespace

AppUpdater::AppUpdater(const QString &bundlePath, const QString &home, const QProcessEnvironment &environment,
    UpdaterSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_delegate(environment)
{
    if (m_settings.version.isEmpty())
        m_settings.version = defaultVersion();
    // Returning here leaves m_canCheck false, which keeps checkForUpdates from reaching the null
    // network manager.
    if (!UpdatePolicy::shouldStartUpdater(bundlePath, home, environment, m_settings.root))
        return;
    m_network = std::make_unique<QNetworkAccessManager>();
    // Every redirect is put to the same test as the feed before a request leaves for it.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_canCheck = true;
}

AppUpdater::~AppUpdater()
{
    // A check still under way ends with its network manager, without a word to us.
    if (m_reply)
        m_reply->disconnect(this);
}

QString AppUpdater::defaultVersion()
{
    return QStringLiteral(PLUVO_VERSION);
}

QString AppUpdater::feed() const
{
    if (const auto override = m_delegate.feedURLString())
        return *override;
    // An empty feed setting means the policy's own address.
    return m_settings.feed.isEmpty() ? UpdatePolicy::feedURL : m_settings.feed;
}

void AppUpdater::checkForUpdates()
{
    if (!m_canCheck)
        return;
    const QString address = feed();
    const QUrl url(address);
    if (!mayFetch(url)) {
        // Nothing has been sent yet, so this outcome arrives before the call returns and
        // m_canCheck stays true.
        Q_EMIT checked({.kind = UpdateCheck::Case::refused, .current = m_settings.version, .detail = address});
        return;
    }

    setCanCheck(false);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(u"Trellow Pluvo/"_s + m_settings.version));
    m_reply = m_network->get(request);
    QNetworkReply *reply = m_reply;
    // Shared, because the handlers below outlive this call.
    auto stop = std::make_shared<Stop>(Stop::none);

    // As a child of the reply the timer goes away with it. It is started once and not renewed by
    // progress, so it bounds the whole download, redirects included.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, stop] {
        *stop = Stop::timedOut;
        // The abort makes the reply emit finished, so the reason has to be set first.
        reply->abort();
    });
    deadline->start(m_settings.timeout);

    const qint64 limit = m_settings.maxFeedBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, stop, limit](qint64 received, qint64) {
        // A feed of exactly the limit passes. The second test keeps the first reason when a stop
        // is already under way.
        if (received > limit && *stop == Stop::none) {
            *stop = Stop::tooLarge;
            reply->abort();
        }
    });
    auto refusedTarget = std::make_shared<QUrl>();
    connect(reply, &QNetworkReply::redirected, reply, [this, reply, stop, refusedTarget](const QUrl &target) {
        if (mayFetch(target)) {
            // Under the user-verified policy the reply follows the redirect only after this
            // signal.
            Q_EMIT reply->redirectAllowed();
            return;
        }
        *stop = Stop::redirectRefused;
        *refusedTarget = target;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, stop, refusedTarget] {
        // We are inside the reply's own signal, so it may not be deleted directly.
        reply->deleteLater();
        // An aborted reply also carries a network error, so our own reasons are tested before
        // outcome, which would call it unreachable.
        if (*stop == Stop::redirectRefused)
            finish({.kind = UpdateCheck::Case::refused,
                .current = m_settings.version,
                .detail = refusedTarget->toString()});
        else if (*stop == Stop::timedOut)
            finish({.kind = UpdateCheck::Case::timedOut, .current = m_settings.version});
        else if (*stop == Stop::tooLarge)
            finish({.kind = UpdateCheck::Case::malformed, .current = m_settings.version});
        else
            finish(outcome(reply));
    });
}

bool AppUpdater::mayFetch(const QUrl &url) const
{
    // Plain http on the loopback host is there for feeds served by tests, named in the
    // environment; the configured feed is always https.
    return UpdatePolicy::isSecureURL(url) || (m_delegate.feedURLString() && UpdatePolicy::isLoopbackHttpURL(url));
}

UpdateCheck AppUpdater::outcome(QNetworkReply *reply) const
{
    const QString current = m_settings.version;
    if (reply->error() != QNetworkReply::NoError)
        return {.kind = UpdateCheck::Case::unreachable, .current = current, .detail = reply->errorString()};
    // After redirects this is the address the data really came from, not the one first asked for.
    if (!mayFetch(reply->url()))
        return {.kind = UpdateCheck::Case::refused, .current = current, .detail = reply->url().toString()};

    const auto release = Appcast::newest(reply->readAll());
    if (!release)
        return {.kind = UpdateCheck::Case::malformed, .current = current};
    if (!UpdatePolicy::isNewer(release->version, current))
        return {.kind = UpdateCheck::Case::upToDate, .current = current};
    // The page opens in the browser: https only, whatever feed named it.
    const QString page = UpdatePolicy::isSecureURL(QUrl(release->page)) ? release->page : QString();
    // The comparison used version, while the outcome carries displayVersion. A release whose page
    // was dropped is still reported, with an empty page.
    return {.kind = UpdateCheck::Case::available, .current = current, .version = release->displayVersion, .page = page};
}

// Checking is allowed again before the outcome goes out, so a slot on `checked` may start the next
// check at once.
void AppUpdater::finish(const UpdateCheck &check)
{
    setCanCheck(true);
    Q_EMIT checked(check);
}

void AppUpdater::setCanCheck(bool canCheck)
{
    if (m_canCheck == canCheck)
        return;
    m_canCheck = canCheck;
    Q_EMIT canCheckChanged(canCheck);
}
