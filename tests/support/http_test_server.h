#pragma once
// A tiny HTTP server on 127.0.0.1: each path answers with a status and a body, or stalls
// after the headers; everything else is 404. It records the decoded request paths.
#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class TestServer : public QTcpServer {
  public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool stall = false;
    };
    QMap<QString, Reply> routes;
    QStringList requests;

    TestServer();
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

  private:
    void serve(QTcpSocket* socket);
    QMap<QTcpSocket*, QByteArray> pending_;
};
