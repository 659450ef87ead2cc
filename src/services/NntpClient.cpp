#include "services/NntpClient.h"

#include "platform/Latin1File.h"
#include "platform/Sleep.h"
#include "services/MimeText.h"
#include "text/ReadableCut.h"

namespace {
const char *kindName(int kind)
{
    static const char *const names[] = {"None", "LIST", "GROUP", "STAT", "HEAD", "STAT", "BODY", "None"};
    return names[kind];
}
} // namespace

NntpClient::NntpClient(QObject *parent) : QObject(parent)
{
    // The watch runs only while something is awaited: the connection and
    // its greeting, or a reply.
    m_watch.setSingleShot(true);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        endConnection();
        status(QStringLiteral("No answer from ") + ServerName);
    });
    connect(&Winsock1, &SocketControl::Connected, this, [this] {
        setConnected(true);
        // A reader's greeting (awaited since the connect began), then the
        // reader mode every server accepts.
        m_pending.prepend({Kind::Greeting, 0});
        sendCommand(QStringLiteral("MODE READER"), Kind::Greeting);
        status(QStringLiteral("Connected to ") + ServerName);
    });
    connect(&Winsock1, &SocketControl::DataArrival, this, &NntpClient::onData);
    connect(&Winsock1, &SocketControl::CloseEvent, this, [this] {
        status(QStringLiteral("Disconnected From ") + ServerName);
        endConnection();
    });
    connect(&Winsock1, &SocketControl::Error, this, [this] {
        status(Winsock1.ErrorReason);
        endConnection();
    });
}

void NntpClient::endConnection()
{
    m_watch.stop();
    forgetReplies();
    NewsCommand = QStringLiteral("None");
    Winsock1.Close();
    setConnected(false);
}

void NntpClient::forgetReplies()
{
    m_pending.clear();
    m_reader.clear();
    m_lines.clear();
    m_listNames.clear();
    m_listBytes.clear();
    m_inReply = false;
    m_replyBytes = 0;
}

void NntpClient::status(const QString &text)
{
    if (view.status)
        view.status(text);
}

void NntpClient::setConnected(bool on)
{
    Connected = on;
    if (view.connectedChanged)
        view.connectedChanged(on);
}

bool NntpClient::ConnectToServer()
{
    if (Connected) {
        status(QStringLiteral("Already connected : ") + ServerName);
        return true;
    }
    if (ServerName.isEmpty())
        return false;
    Winsock1.Close();
    forgetReplies();
    // "host:port" names the port, as the mail window takes it.
    const ServerAddress server = serverAddress(ServerName, Port);
    Winsock1.RemoteHost = server.host;
    Winsock1.RemotePort = server.port;
    status(QStringLiteral("Connecting to ") + ServerName);
    // The connection and the greeting have WaitSeconds from here.
    m_watch.start(WaitSeconds * 1000);
    Winsock1.Connect();
    return true;
}

void NntpClient::Disconnect()
{
    if (!Connected)
        return;
    Winsock1.SendData(QStringLiteral("QUIT\r\n"));
    Winsock1.Flush();
    endConnection();
}

void NntpClient::sendCommand(const QString &text, Kind kind, int walk)
{
    // A line break in what the command names would make it more than one.
    if (const QString fault = lineFault(text); !fault.isEmpty()) {
        status(text.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" was not sent: a name or number in it holds ")
               + fault + QLatin1Char('.'));
        return;
    }
    Winsock1.SendData(text + QStringLiteral("\r\n"));
    const bool idle = m_pending.isEmpty();
    m_pending.append({kind, walk});
    NewsCommand = QLatin1String(kindName(int(m_pending.first().kind)));
    // A reply behind others is awaited from when they ended.
    if (idle)
        awaitNext();
}

void NntpClient::awaitNext()
{
    if (m_pending.isEmpty()) {
        m_watch.stop();
        return;
    }
    m_watch.start(WaitSeconds * 1000);
    if (m_pending.first().kind == Kind::List)
        m_listDeadline.setRemainingTime(qint64(ListSeconds) * 1000);
}

bool NntpClient::listing() const
{
    return m_inReply && m_multi && !m_pending.isEmpty() && m_pending.first().kind == Kind::List;
}

bool NntpClient::RequestList()
{
    if (!Connected)
        return false;
    sendCommand(QStringLiteral("LIST"), Kind::List);
    return true;
}

bool NntpClient::OpenGroup(const QString &group)
{
    if (!Connected)
        return false;
    // A new walk; replies of the old one are still read, but lead nowhere.
    ++m_walk;
    m_bodyForms.clear();
    // A name read from the server goes back in its own bytes; any other
    // (typed, or from the saved list) in UTF-8, as news servers name groups.
    const QByteArray name = m_listedNames.value(group, group.toUtf8());
    sendCommand(QStringLiteral("GROUP ") + QString::fromLatin1(name), Kind::Group, m_walk);
    return true;
}

bool NntpClient::RequestBody(const QString &article)
{
    if (!Connected)
        return false;
    sendCommand(QStringLiteral("BODY ") + article, Kind::Body);
    return true;
}

bool NntpClient::multiLine(Kind kind, int code)
{
    return (kind == Kind::List && code == 215) || (kind == Kind::Head && code == 221)
           || (kind == Kind::Body && code == 222);
}

void NntpClient::onData()
{
    m_reader.append(Winsock1.GetData().toLatin1());
    // Arrivals do not extend the wait, but for the lines of the group list,
    // each of which has its own (within the list's whole wait).
    bool listed = false;
    while (const std::optional<QByteArray> line = m_reader.next()) {
        if (listing() && *line != ".") {
            listLine(*line);
        } else if (m_inReply && m_multi && *line != ".") {
            // A line that would take the reply past its bound is not taken.
            if (m_replyBytes + line->size() + 2 > MaxReplyBytes) {
                replyTooLarge();
                return;
            }
            m_replyBytes += line->size() + 2;
            onLine(*line);
        } else {
            onLine(*line);
        }
        if (!Connected)
            return;
        listed = listed || listing();
    }
    // A reply (or a line) longer than any server sends is not read on,
    // however long the server goes on sending it. (What is pending is one
    // line still coming: at most 3 bytes of it may be the closing ".".)
    if (m_reader.overlong() || (m_inReply && !listing() && m_replyBytes + m_reader.pending() > MaxReplyBytes + 3))
        replyTooLarge();
    else if (listed && listing())
        m_watch.start(int(qBound(qint64(0), m_listDeadline.remainingTime(), qint64(WaitSeconds) * 1000)));
}

void NntpClient::listLine(const QByteArray &line)
{
    // Every line costs, whether it names a group or not.
    const QByteArray bytes = listedGroupName(line);
    if (!m_listCost.take(bytes.size())) {
        const qsizetype listed = m_listNames.size();
        addListed();
        // The rest of the list is never read: the connection cannot go on.
        endConnection();
        status(QStringLiteral("Group list too long: %1 groups are listed; the rest was not read (disconnected).")
                   .arg(listed));
        return;
    }
    // The group's name in UTF-8 (as servers give names) read as such,
    // other bytes as Latin-1; no name, or one that could be neither opened
    // nor kept in "Server.lst", is no group.
    const QString name = keptTextFrom(bytes);
    if (!namesGroup(name))
        return;
    if (name.toUtf8() != bytes)
        m_listBytes.insert(name, bytes);
    m_listNames << name;
}

void NntpClient::addListed()
{
    // A name listed again in UTF-8 goes back in UTF-8.
    if (!m_listedNames.isEmpty())
        for (const QString &name : std::as_const(m_listNames))
            m_listedNames.remove(name);
    m_listedNames.insert(m_listBytes);
    if (view.groupsAdded)
        view.groupsAdded(m_listNames);
    m_listNames.clear();
    m_listBytes.clear();
}

void NntpClient::replyTooLarge()
{
    const Kind kind = m_pending.isEmpty() ? Kind::Greeting : m_pending.first().kind;
    const bool body = m_inReply && m_multi && kind == Kind::Body;
    // Of an article, what came is shown; a list or a header cut off adds nothing.
    if (body && view.bodyText) {
        const BodyForm form = m_bodyForms.value(m_statusLine.section(QLatin1Char(' '), 1, 1));
        view.bodyText(decodeBody(m_lines.join(QStringLiteral("\r\n")), form.contentType, form.transferEncoding));
    }
    // The rest of the reply is never read: the connection cannot go on.
    endConnection();
    const QString limits = QStringLiteral("%1 MB a reply, %2 MB a line").arg(MaxReplyBytes >> 20).arg(MaxLineBytes >> 20);
    status(body ? QStringLiteral("The article is too large (") + limits
                      + QStringLiteral("): only its beginning is shown. The rest was not read, and the server was "
                                       "disconnected.")
                : QStringLiteral("The server's reply is too large (") + limits
                      + QStringLiteral("): it was not read, and the server was disconnected."));
}

void NntpClient::onLine(const QByteArray &bytes)
{
    const QString line = QString::fromLatin1(bytes);
    if (!m_inReply) {
        m_statusLine = line;
        m_lines.clear();
        m_replyBytes = 0;
        m_listCost.clear();
        const Kind kind = m_pending.isEmpty() ? Kind::Greeting : m_pending.first().kind;
        m_multi = multiLine(kind, line.left(3).toInt());
        m_inReply = true;
        if (!m_multi)
            finishReply();
        return;
    }
    if (line == QLatin1String(".")) {
        finishReply();
        return;
    }
    m_lines << (line.startsWith(QLatin1String("..")) ? line.mid(1) : line);
}

QString NntpClient::headerField(const QStringList &lines, const QString &name)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(name + QLatin1Char(':'), Qt::CaseInsensitive))
            continue;
        // A field folded over several lines: the lines that begin with a
        // blank or a tab go on with it.
        QString value = lines[i].mid(name.size() + 1);
        while (i + 1 < lines.size() && (lines[i + 1].startsWith(QLatin1Char(' ')) || lines[i + 1].startsWith(QLatin1Char('\t'))))
            value += lines[++i];
        return value.trimmed();
    }
    return QString();
}

void NntpClient::finishReply()
{
    m_inReply = false;
    if (m_pending.isEmpty())
        return; // a greeting or a reply nobody asked for
    const Pending p = m_pending.takeFirst();
    NewsCommand = m_pending.isEmpty() ? QStringLiteral("None") : QLatin1String(kindName(int(m_pending.first().kind)));
    awaitNext();
    const int code = m_statusLine.left(3).toInt();
    const bool current = p.walk == m_walk;
    switch (p.kind) {
    case Kind::Greeting:
    case Kind::Quit:
        break;
    case Kind::List:
        // The list counts only once its closing "." came: a list cut off
        // by a hang-up, the time limit or a bound adds nothing.
        if (code == 215) {
            status(QStringLiteral("List Download"));
            addListed();
            if (view.listDone)
                view.listDone();
        }
        m_listNames.clear();
        m_listBytes.clear();
        break;
    case Kind::Group:
        if (code == 211 && current) {
            const QStringList words = m_statusLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            GroupCount = words.value(1);
            FirstArticle = words.value(2);
            LastArticle = words.value(3);
            // The numbers are the server's words: a status line's worth of them.
            status(readableCut(QStringLiteral("Downloading Header Number ") + FirstArticle + QStringLiteral(" to ")
                                   + LastArticle,
                               StatusWords));
            sendCommand(QStringLiteral("STAT ") + FirstArticle, Kind::Stat, p.walk);
        }
        break;
    case Kind::Stat:
    case Kind::Next:
        // 223: an article is selected; anything else ends the walk.
        if (code == 223 && current)
            sendCommand(QStringLiteral("HEAD"), Kind::Head, p.walk);
        break;
    case Kind::Head:
        if (code == 221) {
            const QString number = m_statusLine.section(QLatin1Char(' '), 1, 1);
            const QString subject = decodeHeaderText(headerField(m_lines, QStringLiteral("Subject")));
            // The body of this article is read in the form its header declares.
            if (current)
                m_bodyForms.insert(number, {headerField(m_lines, QStringLiteral("Content-Type")),
                                            headerField(m_lines, QStringLiteral("Content-Transfer-Encoding"))});
            bool ok = false;
            const int lines = headerField(m_lines, QStringLiteral("Lines")).toShort(&ok);
            if (view.headerRow && current)
                view.headerRow({QString(), subject, headerField(m_lines, QStringLiteral("Date")),
                                decodeHeaderText(headerField(m_lines, QStringLiteral("From"))),
                                QString::number(ok ? lines : 0), number});
            if (view.articleEntry && current)
                view.articleEntry(number + QStringLiteral(" - Subject: ") + subject);
        }
        if (current && code == 221)
            sendCommand(QStringLiteral("NEXT"), Kind::Next, p.walk);
        break;
    case Kind::Body:
        if (view.bodyText) {
            // The article's text alone: the server's status line and the
            // closing "." are no part of it. A refusal shows the server's
            // words, cut to a readable length. An article whose header was
            // not read is taken as Latin-1.
            const BodyForm form = m_bodyForms.value(m_statusLine.section(QLatin1Char(' '), 1, 1));
            view.bodyText(m_multi ? decodeBody(m_lines.join(QStringLiteral("\r\n")), form.contentType,
                                               form.transferEncoding)
                                  : readableCut(m_statusLine));
        }
        break;
    }
}
