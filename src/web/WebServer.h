#pragma once

#include <QAbstractHttpServer>

class WebService;

// The sockets of article-web: hands each request to the service and writes its reply.
// Requests are answered one after another on the thread of the server, so a session's
// connection is never used by two requests at once.
class WebServer : public QAbstractHttpServer {
public:
    explicit WebServer(WebService &service, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    WebService &m_service;
};
