#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

/// An HTTP server on the loopback host that answers every request in one fixed way, so that update
/// checks run against a real socket without the network.
class LoopbackFeed final
{
public:
    /// Answers with this status and body, and a Location header when `location` is given; with no
    /// body it accepts requests and never answers.
    explicit LoopbackFeed(std::optional<QByteArray> body, int status = 200, const QByteArray &location = {});
    LoopbackFeed(const LoopbackFeed &) = delete;
    LoopbackFeed &operator=(const LoopbackFeed &) = delete;

    /// "http://127.0.0.1:<port>/pluvo/appcast.xml".
    QString url() const;
    quint16 port() const { return m_server.serverPort(); }
    int requests() const { return m_requests; }

    /// A loopback address where nothing listens.
    static QString unreachableURL();

private:
    void answer(QTcpSocket *socket);

    QTcpServer m_server;
    std::optional<QByteArray> m_response;
    int m_requests = 0;
};
