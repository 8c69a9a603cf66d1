/*
 * Serves one prepared HTTP response from a socket on the loopback host. The constructor builds the
 * whole response once; each connection then collects its request until the headers are complete,
 * is counted, and gets those same bytes. It all runs on signals, so the test's event loop must
 * turn for an answer to go out.
 */
#include "LoopbackFeed.h"

using namespace Qt::StringLiterals;

LoopbackFeed::LoopbackFeed(std::optional<QByteArray> body, int status, const QByteArray &location)
{
    // An empty body still gets an answer, with Content-Length 0; only a missing one makes the feed
    // silent.
    if (body) {
        m_response = "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: application/rss+xml\r\n"
            + (location.isEmpty() ? QByteArray() : "Location: " + location + "\r\n")
            + "Content-Length: " + QByteArray::number(body->size()) + "\r\nConnection: close\r\n\r\n" + *body;
    }
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // No port is given, so the system picks a free one and url() has to ask the server for it.
    m_server.listen(QHostAddress::LocalHost);
}

QString LoopbackFeed::url() const
{
    return u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()) + u"/pluvo/appcast.xml"_s;
}

QString LoopbackFeed::unreachableURL()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    // Closing the probe frees the port it was just given, so a connection to it is refused as long
    // as nobody else takes it.
    probe.close();
    return u"http://127.0.0.1:"_s + QString::number(port) + u"/pluvo/appcast.xml"_s;
}

void LoopbackFeed::answer(QTcpSocket *socket)
{
    // A request may arrive in pieces, so the part read so far is kept on the socket until the
    // blank line that ends the headers.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    ++m_requests;
    // A silent feed keeps the connection open and never answers.
    if (!m_response)
        return;
    socket->write(*m_response);
    // Closes only after the pending bytes are written, so the response is not cut short.
    socket->disconnectFromHost();
}
