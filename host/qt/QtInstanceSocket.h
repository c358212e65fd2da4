#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLocalServer;

namespace host {

// The per-user local socket through which a second start of the program
// hands its request to the one already running. The socket lives in a
// folder only its user can enter, and a connection from another user is
// dropped. A request and its reply are each one list of strings.
class QtInstanceSocket : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QStringList(const QStringList& request)>;

    // $XDG_RUNTIME_DIR/<program>/instance, else a 0700 folder of the user's
    // own under the temporary folder. Empty (with a log line) when the
    // folder is not the user's alone: then the program runs by itself.
    static QString defaultPath(const QString& program);

    explicit QtInstanceSocket(QString path);
    ~QtInstanceSocket() override;

    // The running instance's reply, or nothing when none answers.
    std::optional<QStringList> send(const QStringList& request, int timeoutMs = 5000) const;
    // Serves requests from now on (answered from Qt's event loop). A socket
    // left by an instance that died is taken over; false when another
    // instance is serving or the socket can't be made.
    bool listen(Handler handler);

private:
    void serveConnection();

    QString path_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
};

}  // namespace host
