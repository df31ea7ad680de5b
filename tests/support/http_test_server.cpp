/*
 * Answers each connection with one reply looked up by path, then closes it. Bytes are gathered per
 * socket until the blank line that ends the request's headers.
 */
#include "support/http_test_server.h"

#include <QTcpSocket>

TestServer::TestServer() {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
    });
}

void TestServer::serve(QTcpSocket* socket) {
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    if (!buffer.contains("\r\n\r\n")) return;
    // The second word of "GET /a HTTP/1.1" is the path. It is taken before the remove below, which
    // ends the life of what buffer refers to.
    const QString path = QUrl::fromPercentEncoding(buffer.split(' ').value(1));
    pending_.remove(socket);
    requests << path;
    const Reply reply = routes.value(path, Reply{404, "<html>not found</html>", false});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size() + (reply.stall ? 10 : 0));
    head += "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    if (reply.stall) return;  // headers only, then silence
    socket->write(reply.body);
    socket->disconnectFromHost();
}
