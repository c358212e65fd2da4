#include "host/qt/QtInstanceSocket.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtDebug>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// A request names files and URLs; anything near this size is not one.
constexpr qint64 MaxMessageBytes = 4 * 1024 * 1024;

// The folder must be a real folder of this user's that nobody else may
// enter; one made by someone else in a shared temporary folder is refused.
bool isPrivateFolder(const QString& dir)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString& dir)
{
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(QFileInfo(dir).absolutePath());
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return isPrivateFolder(dir);
}

bool peerIsSameUser(const QLocalSocket& socket)
{
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::getuid();
#else
    // Without peer credentials the private folder is the only guard.
    Q_UNUSED(socket);
    return true;
#endif
}

QByteArray encode(const QStringList& list)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << list;
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << quint32(body.size());
    message.append(body);
    return message;
}

// One framed list once all of it has arrived; nothing while it is partial
// or when the frame is malformed (ok tells the two apart).
std::optional<QStringList> decode(QByteArray& buffer, bool* ok)
{
    *ok = true;
    if (buffer.size() < 4)
        return std::nullopt;
    QDataStream sizeIn(buffer);
    quint32 size = 0;
    sizeIn >> size;
    if (size > MaxMessageBytes) {
        *ok = false;
        return std::nullopt;
    }
    if (buffer.size() < qint64(size) + 4)
        return std::nullopt;
    const QByteArray body = buffer.mid(4, size);
    buffer.remove(0, 4 + size);
    // Read by hand: a count beyond what the bytes can hold would have the
    // stream's own list reader spin through it.
    QDataStream in(body);
    quint32 count = 0;
    in >> count;
    // Every string takes at least its four length bytes.
    if (in.status() != QDataStream::Ok || count > quint32(body.size() / 4)) {
        *ok = false;
        return std::nullopt;
    }
    QStringList list;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString item;
        in >> item;
        list << item;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        *ok = false;
        return std::nullopt;
    }
    return list;
}

}  // namespace

QString QtInstanceSocket::defaultPath(const QString& program)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString dir;
    if (!base.isEmpty() && isPrivateFolder(base))
        dir = base + QLatin1Char('/') + program;
    else
        dir = QDir::tempPath() + QLatin1Char('/') + program + QLatin1Char('-') + QString::number(::getuid());
    if (!makePrivateFolder(dir)) {
        qWarning().noquote() << "Not a private folder, running as a separate instance:" << dir;
        return QString();
    }
    return dir + QStringLiteral("/instance");
}

QtInstanceSocket::QtInstanceSocket(QString path) : path_(std::move(path)) {}

QtInstanceSocket::~QtInstanceSocket()
{
    if (server_)
        server_->close();
}

std::optional<QStringList> QtInstanceSocket::send(const QStringList& request, int timeoutMs) const
{
    if (path_.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::nullopt;
    QByteArray buffer;
    while (true) {
        bool ok = true;
        if (auto reply = decode(buffer, &ok))
            return reply;
        if (!ok || !socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
        buffer.append(socket.readAll());
    }
}

bool QtInstanceSocket::listen(Handler handler)
{
    if (path_.isEmpty())
        return false;
    handler_ = std::move(handler);
    // Someone answering there is a live instance. Nobody: a crashed one's
    // socket, taken over. (Asked first: with access options set, Qt puts
    // its socket in place by renaming, over whatever is there.)
    {
        QLocalSocket probe;
        probe.connectToServer(path_);
        if (probe.waitForConnected(1000))
            return false;
    }
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_))
        return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (server_->hasPendingConnections())
            serveConnection();
    });
    return true;
}

void QtInstanceSocket::serveConnection()
{
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!socket)
        return;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(*socket)) {
        qWarning() << "Dropped a connection from another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        bool ok = true;
        const auto request = decode(*buffer, &ok);
        if (!ok) {
            socket->abort();
            return;
        }
        if (!request)
            return;
        socket->write(encode(handler_ ? handler_(*request) : QStringList()));
        socket->flush();
        socket->disconnectFromServer();
    });
}

}  // namespace host
