#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

/// Takes the place of the system's handlers for some URL schemes, so a test sees what a view
/// asks to open and nothing is launched.
class UrlCatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UrlCatcher)

public:
    explicit UrlCatcher(const QStringList &schemes);
    ~UrlCatcher() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url);

private:
    QStringList m_schemes;
};
