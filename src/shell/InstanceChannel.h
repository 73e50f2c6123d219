// The single-instance channel on a local socket of the user's runtime folder: a second start
// hands its command-line text to the running editor.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class CInstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit CInstanceChannel(QObject* pParent = nullptr);
    ~CInstanceChannel() override;

    // "ZANDREL_SERVER", the user id and a hash of the profile folder: editors that share a
    // settings store share the channel.
    static QString ServerName();
    // True when a running editor took the connection and the text was written.
    static bool SendToRunning(const QByteArray& commandLine, int nTimeoutMs = 2000);

    // Registers the name; false while another editor holds it. A name left by an editor
    // that died is taken over.
    bool Listen();
    // False when the name could not be unregistered.
    bool Close();
    bool IsListening() const;

signals:
    // A connection with the right topic came in.
    void topicAccepted();
    // Its command-line text.
    void commandLine(const QByteArray& text);

private:
    void OnNewConnection();
    static bool IsSameUser(QLocalSocket* pSocket);

    QLocalServer* m_pServer;
};
