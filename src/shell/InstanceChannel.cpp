/*
 * Passes command-line text from a second start to the running editor over a local socket. The
 * sender uses SendToRunning; the receiver calls Listen, and both find each other through
 * ServerName. Each incoming connection is first checked for its user and then gets a
 * CInstanceReader of its own, which collects the bytes until the message is whole. The result
 * leaves as the topicAccepted and commandLine signals, the latter from the event loop and not from
 * the read handler.
 */
#include "shell/InstanceChannel.h"

#include "framework/Profile.h"
#include "shell/InstanceProtocol.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

CInstanceChannel::CInstanceChannel(QObject* pParent)
    : QObject(pParent), m_pServer(new QLocalServer(this)) {
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CInstanceChannel::OnNewConnection);
}

CInstanceChannel::~CInstanceChannel() = default;

QString CInstanceChannel::ServerName() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The path is cleaned first so that "/a/b/" and "/a/b" give the same name. Twelve hex digits
    // keep the name short, as socket paths have a tight length limit.
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(ProfileDir()).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QStringLiteral("%1/%2-%3-%4")
        .arg(dir, QLatin1String(kInstanceService))
        .arg(uint(getuid()))
        .arg(QString::fromLatin1(hash));
}

bool CInstanceChannel::SendToRunning(const QByteArray& commandLine, int nTimeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(nTimeoutMs))
        return false;
    const std::string msg = InstanceRequest(commandLine.toStdString());
    socket.write(msg.data(), qint64(msg.size()));
    // Each wait has its own timeout, so a call can take longer than nTimeoutMs. The result says
    // that the bytes were written, not that the other editor accepted them.
    const bool bWritten = socket.waitForBytesWritten(nTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(nTimeoutMs);
    return bWritten;
}

bool CInstanceChannel::Listen() {
    const QString name = ServerName();
    if (m_pServer->listen(name))
        return true;
    // Only a name in use is worth probing; for other errors removing the name would not help.
    if (m_pServer->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // An editor that runs keeps its name (a start without arguments is an editor of its own,
    // without the channel); a name nobody answers on is a leftover.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    // The socket file outlives a process that died, and listen() fails as long as it exists.
    QLocalServer::removeServer(name);
    return m_pServer->listen(name);
}

bool CInstanceChannel::IsListening() const {
    return m_pServer->isListening();
}

bool CInstanceChannel::Close() {
    if (!m_pServer->isListening())
        return true;
    // The path must be read before close(), which clears the server's name.
    const QString path = m_pServer->fullServerName();
    m_pServer->close();
    return !QFile::exists(path);
}

bool CInstanceChannel::IsSameUser(QLocalSocket* pSocket) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    // The system reports the user id of the connecting process. If it cannot, the peer counts as a
    // different user.
    if (getsockopt(int(pSocket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

void CInstanceChannel::OnNewConnection() {
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        if (!IsSameUser(pSocket)) {
            pSocket->abort();
            pSocket->deleteLater();
            continue;
        }
        // The handler's copy of the pointer keeps the reader alive between reads and releases it
        // when the connection goes.
        auto pReader = std::make_shared<CInstanceReader>();
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket, pReader] {
            const QByteArray bytes = pSocket->readAll();
            // Comparing the states before and after makes each signal fire once per connection.
            // One read can go from NeedMore straight to Complete and then causes both.
            const auto before = pReader->State();
            const auto state = pReader->Feed(std::string_view(bytes.constData(), bytes.size()));
            if (state == CInstanceReader::Refused) {
                pSocket->abort();
                pSocket->deleteLater();
                return;
            }
            if (before == CInstanceReader::NeedMore && state != CInstanceReader::NeedMore)
                emit topicAccepted();
            // Carried out once this handler has returned: opening a file may show a box whose
            // event loop deletes the socket under us.
            if (before != CInstanceReader::Complete && state == CInstanceReader::Complete)
                QMetaObject::invokeMethod(
                    this,
                    [this, text = QByteArray::fromStdString(pReader->Text())] {
                        // The text was copied into this call because the reader may be gone with
                        // its socket by now.
                        emit commandLine(text);
                    },
                    Qt::QueuedConnection);
        });
    }
}
