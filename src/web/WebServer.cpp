/*
 * Adapts Qt's HTTP server to WebService: each request becomes a WebRequest, respond answers it,
 * and the WebReply is written back on the same socket. Path and query stay percent-encoded for the
 * service to decode, and the visitor's address goes along as the peer.
 */
#include "web/WebServer.h"

#include "web/WebService.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

// Only GET and POST are named; every other method becomes OTHER, which respond refuses with 405.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QByteArrayLiteral("GET");
    case QHttpServerRequest::Method::Post: return QByteArrayLiteral("POST");
    default: return QByteArrayLiteral("OTHER");
    }
}

// Names match case-insensitively and the first match wins; without a Cookie header the service
// sees an empty cookie and sends the visitor to the login.
QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

WebServer::WebServer(WebService &service, QObject *parent) : QAbstractHttpServer(parent), m_service(service)
{
}

bool WebServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QUrl url = request.url();
    const WebRequest asked{methodName(request.method()), url.path(QUrl::FullyEncoded).toLatin1(),
                           url.query(QUrl::FullyEncoded).toLatin1(), headerValue(request, "Cookie"),
                           request.body(), request.remoteAddress().toString()};
    const WebReply reply = m_service.respond(asked);
    // The integer status is cast straight to Qt's status enum, and the reply's headers, Location
    // and Set-Cookie among them, are added as they are.
    QHttpServerResponse response(reply.contentType, reply.body, QHttpServerResponse::StatusCode(reply.status));
    for (const auto &[name, value] : reply.headers)
        response.addHeader(name, value);
    response.write(makeResponder(request, socket));
    // Returning true tells the base class the request was handled, so missingHandler is not
    // reached for it.
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // handleRequest answers every request.
}
