#pragma once

#include "platform/LineReader.h"
#include "platform/SocketControl.h"
#include "services/GroupList.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// The newsgroup reader's side of NNTP: one connection to the news server
// on port 119 (or the port it is named with, "host:port"), the group list
// (LIST), a group's headers walked article by article (GROUP, STAT, HEAD,
// NEXT) and an article's body (BODY). Replies are read line by line and
// matched to their commands in order, so replies that come together or in
// pieces land where they belong; a multi-line reply ends at its "." line.
// A request made while the headers are being walked takes its turn in the
// same order, and the walk goes on.
// The group list is read line by line as it arrives: of each line only the
// group's name (its first word) is kept, and a line that names no group
// (empty, or holding a line break or a NUL) adds nothing. Each line is bounded by
// MaxLineBytes and the list by what it costs (GroupListBound): at that
// bound the groups read so far are listed, the bound is said, and the
// server is left. Otherwise the list counts only once its "." came: a list
// cut off (a hang-up, the time limit, an overlong line) adds nothing.
// Every command goes as one line: one whose name or number (typed, or
// taken from the server) holds a line break or a NUL is not sent, and what it holds is said.
// The client follows the socket: a hang-up or a refused connection is said
// at once. Every wait is bounded from its start, however the server trickles
// its bytes: the connection and its greeting get WaitSeconds from the
// connect; every other reply WaitSeconds from when it is the one awaited
// (its command sent, or the reply before it ended). The group list gets
// WaitSeconds for each of its lines (counted from the line before) and
// ListSeconds for the whole, from its turn. A wait that runs out gives the
// server up ("No answer from <server>"). Any other reply longer than
// MaxReplyBytes (or a line longer than MaxLineBytes) is not read on,
// however the server goes on: of an article, the lines that fit in the
// bound are shown (the line that would cross it is left out), the server
// is left, and the status says the rest was too large. Group names read as
// UTF-8 where they are; subjects and senders are shown with their encoded
// words decoded, and a body (the article alone) in the charset and
// transfer encoding its header declared.
class NntpClient : public QObject
{
    Q_OBJECT

public:
    explicit NntpClient(QObject *parent = nullptr);

    SocketControl Winsock1;

    QString ServerName;
    bool Connected = false;
    // The request whose reply is awaited first ("None" when nothing is).
    QString NewsCommand = QStringLiteral("None");
    QString GroupCount;
    QString FirstArticle;
    QString LastArticle;

    // The server's port, how long a reply (or a line of the group list)
    // is awaited, and how long the whole group list may take (seconds).
    static inline int DefaultPort = 119;
    int Port = DefaultPort;
    int WaitSeconds = 60;
    int ListSeconds = 30 * 60;

    // What the window shows; each may be left empty.
    struct View
    {
        std::function<void(const QString &)> status;
        // The groups of the list, in its order, once the whole list has come.
        std::function<void(const QStringList &)> groupsAdded;
        std::function<void()> listDone; // the list is whole (beep here)
        // Empty cell, subject, date, sender, lines, article number.
        std::function<void(const QStringList &cells)> headerRow;
        // The entry of the hidden article list: "<number> - Subject: ...".
        std::function<void(const QString &)> articleEntry;
        std::function<void(const QString &)> bodyText;
        std::function<void(bool)> connectedChanged;
    } view;

    // False (and nothing done) when there is no server name.
    bool ConnectToServer();
    void Disconnect();
    // Each false (nothing sent) when not connected.
    bool RequestList();
    bool OpenGroup(const QString &group);
    bool RequestBody(const QString &article);

    // Field value of a header: the text after "Name: " up to the line end
    // (and on over the lines that continue it), as received.
    static QString headerField(const QStringList &lines, const QString &name);

private:
    enum class Kind { Greeting, List, Group, Stat, Head, Next, Body, Quit };
    struct Pending
    {
        Kind kind;
        int walk; // the header walk the command belongs to (0: none)
    };
    void sendCommand(const QString &text, Kind kind, int walk = 0);
    void onData();
    void onLine(const QByteArray &line);
    void listLine(const QByteArray &line);
    // Hands the window the groups of the list read so far.
    void addListed();
    void awaitNext();
    bool listing() const;
    void finishReply();
    void replyTooLarge();
    void endConnection();
    // The replies awaited and the part of one read so far, dropped.
    void forgetReplies();
    void status(const QString &text);
    void setConnected(bool on);
    static bool multiLine(Kind kind, int code);

    LineReader m_reader;
    qint64 m_replyBytes = 0; // the lines of the reply being read
    GroupListBound m_listCost; // what the group list being read costs
    QList<Pending> m_pending;
    // The reply being read: its status line and, for a multi-line one, its lines.
    QString m_statusLine;
    QStringList m_lines;
    bool m_inReply = false;
    bool m_multi = false;
    int m_walk = 0;
    // The wait for what is awaited now, and the group list's whole wait.
    QTimer m_watch;
    QDeadlineTimer m_listDeadline;
    // How each article of the open group declared its body.
    struct BodyForm
    {
        QString contentType;
        QString transferEncoding;
    };
    QHash<QString, BodyForm> m_bodyForms;
    // The groups of the list being read, as shown, and those whose bytes
    // are not their UTF-8 (kept to name them to GROUP as the server did).
    QStringList m_listNames;
    QHash<QString, QByteArray> m_listBytes;
    // Of the groups the server listed, those named in other bytes than UTF-8.
    QHash<QString, QByteArray> m_listedNames;
};
