#pragma once

#include "Platform/UpdateCheck.h"
#include "Platform/UpdaterDelegate.h"
#include "Platform/UpdaterSettings.h"

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

/// The update controller: started only for an installed bundle, it publishes whether a check may
/// start now, and a check downloads the appcast, compares its newest release with our version and
/// reports the outcome. It never downloads or runs an installer.
class AppUpdater final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppUpdater)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged)

public:
    AppUpdater(const QString &bundlePath, const QString &home, const QProcessEnvironment &environment,
        UpdaterSettings settings = {}, QObject *parent = nullptr);
    ~AppUpdater() override;

    /// Our own version as the build names it.
    static QString defaultVersion();

    bool canCheck() const { return m_canCheck; }
    /// Whether the controller was started; never true when the skip switch is set.
    bool isStarted() const { return m_network != nullptr; }
    const UpdaterDelegate &delegate() const { return m_delegate; }
    /// The feed a check reads: the override, else the configured feed.
    QString feed() const;

    /// Starts a check when one may start; the outcome arrives through `checked`.
    void checkForUpdates();

Q_SIGNALS:
    void canCheckChanged(bool canCheck);
    void checked(const UpdateCheck &check);

private:
    void setCanCheck(bool canCheck);
    void finish(const UpdateCheck &check);
    UpdateCheck outcome(QNetworkReply *reply) const;
    /// Whether a request may go to `url`: the feed and every redirect are held to this.
    bool mayFetch(const QUrl &url) const;

    UpdaterSettings m_settings;
    UpdaterDelegate m_delegate;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_canCheck = false;
};
