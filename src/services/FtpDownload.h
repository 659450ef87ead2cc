#pragma once

#include "platform/LineReader.h"

#include <QList>
#include <QSaveFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>

class QTcpServer;
class QTcpSocket;

// One whole reply of an FTP server: its code and its last line.
struct FtpReply
{
    int code = 0;
    QString line;
};

// The whole replies of an FTP server's control connection, taken as their
// last lines come: lines end in CR LF and are read by a LineReader, a
// multi-line reply ("ddd-" ... "ddd ") is one reply, and lines that are no
// reply's are passed over. A line longer than MaxLineBytes, or a reply (with
// the lines before it) longer than MaxReplyBytes, is not read on: the reader
// is then tooLarge and takes nothing more until cleared.
class FtpReplyReader
{
public:
    // Adds the bytes received and takes the replies they complete.
    QList<FtpReply> take(QByteArrayView bytes);
    bool tooLarge() const { return m_tooLarge; }
    void clear();

private:
    LineReader m_lines{MaxLineBytes};
    QString m_openCode;      // code of a multi-line reply being read
    qint64 m_replyBytes = 0; // bytes of the lines since the last whole reply
    bool m_tooLarge = false;
};

// Fetches one file from an FTP server in active mode: a fixed script of
// five commands on the control connection (user, password, binary type,
// data port, retrieve), each sent when the reply it waits for has come,
// and a data connection the server opens to a port the system chose.
// Replies are read whole, multi-line replies included. The download is
// complete only when the server has said so (226 or 250), the data
// connection has closed, and the byte count is the one announced. The
// bytes go to a temporary file that takes the chosen name only then, so a
// failed or killed download never leaves a partial file under that name
// nor touches a file already there. Every wait is bounded from its start,
// whatever trickles in meanwhile: the greeting and each command's reply
// come within WaitSeconds of the connection or the command, and the
// transfer (from the reply that opens it) ends within TransferSeconds and
// never falls silent for WaitSeconds. The file holds no more than the size
// the server announced, and never more than SizeBound: a larger size
// announced refuses the download. The server's words are passed on cut to a
// readable length, and a step says once that its reply was not the one
// awaited, however many such replies come.
class FtpDownload : public QObject
{
    Q_OBJECT

public:
    struct FtpStep
    {
        QString Expect; // reply code awaited
        QString Send;   // command sent when it comes
    };

    explicit FtpDownload(QObject *parent = nullptr);
    ~FtpDownload() override;

    QString FtpHost;
    quint16 FtpPort = 21;
    QString FtpUser = QStringLiteral("anonymous");
    QString FtpPassword = QStringLiteral("brw@pellor.net");
    QString LocalFile;
    QString RemoteFile = QStringLiteral("/pellor/Brw504U.zip");
    // The most seconds the greeting and each command's reply are waited
    // for, from the connection or the command; also the longest silence
    // of the transfer.
    int WaitSeconds = 60;
    // The most seconds the whole transfer may take: a few MB come in
    // minutes even over a slow line.
    static constexpr int DefaultTransferSeconds = 60 * 60;
    int TransferSeconds = DefaultTransferSeconds;
    // The most bytes taken, whatever size the server announced; the
    // upgrade file is a few MB.
    static constexpr qint64 DefaultSizeBound = qint64(64) << 20;
    qint64 SizeBound = DefaultSizeBound;

    std::array<FtpStep, 5> FtpScript;
    int StepNo = 0;          // 0-4 the script, 5 awaiting the transfer, 6 transferring
    qint64 TotalBytes = 0;   // size the server announced (0: none)
    qint64 BytesReceived = 0;

    // Opens the temporary file beside LocalFile and connects; false, with
    // finished() already sent, when the file cannot be written.
    bool start();
    // Ends a download under way as failed ("Cancelled"); nothing when idle.
    void cancel();
    bool active() const { return m_active; }

signals:
    void commandSent(const QString &line);
    // A reply the script did not expect and that is not a refusal, the
    // first at its step: the script waits there.
    void unexpectedReply(const QString &reply);
    void transferStarted();
    void progress(qint64 received, qint64 total);
    // complete false: nothing was written under LocalFile; why says what happened.
    void finished(bool complete, const QString &why);

private:
    void send(const QString &line);
    void readControl();
    void onReply(int code, const QString &line);
    void openDataPort();
    void acceptData();
    void readData();
    void dataClosed();
    void finishIfDone();
    void fail(const QString &why);
    void closeAll();
    // The reply wait: started when the connection is opened and when each
    // command is sent, never by what arrives.
    void awaitReply();
    // The transfer's bounds, from the reply that opens it.
    void beginTransfer();
    // "" when the bytes received are the count announced (or none was);
    // else how they differ, in words.
    QString sizeFault() const;

    QTcpSocket *m_control = nullptr;
    QTcpServer *m_listener = nullptr;
    QTcpSocket *m_data = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    QTimer m_replyWait;        // the greeting's or the last command's reply
    QTimer m_transferDeadline; // the whole transfer
    QTimer m_silence;          // restarted by every arrival of the file
    FtpReplyReader m_replies;
    bool m_active = false;
    bool m_serverDone = false;
    bool m_dataClosed = false;
    int m_unexpectedAt = -1; // the step that said an unexpected reply
};
