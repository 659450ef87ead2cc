#include "retrieval/ui/VersionCheck.h"
#include "platform/LineReader.h"

#include "core/Connection.h"
#include "core/DataDir.h"
#include "core/Sites.h"
#include "platform/Dialogs.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/SocketControl.h"
#include "transport/HttpReply.h"
#include "transport/UpdateRun.h"

#include <QDir>
#include <QUrl>

namespace {
int g_timeoutMs = 30000;
}

VersionCheck::VersionCheck() : m_socket(std::make_unique<SocketControl>())
{
    SocketControl *s = m_socket.get();
    QObject::connect(s, &SocketControl::Connected, s, [this] { Winsock1_Connect(); });
    QObject::connect(s, &SocketControl::DataArrival, s, [this](qint64) { Winsock1_DataArrival(); });
    QObject::connect(s, &SocketControl::CloseEvent, s, [this] { Winsock1_Close(); });
    QObject::connect(s, &SocketControl::Error, s,
                     [this](int number, const QString &text) { Winsock1_Error(number, text); });
}

VersionCheck::~VersionCheck()
{
    m_socket->disconnect();
    m_socket->Close();
}

int VersionCheck::timeoutMs()
{
    return g_timeoutMs;
}

void VersionCheck::setTimeoutMs(int ms)
{
    g_timeoutMs = qMax(1, ms);
}

bool VersionCheck::run(const std::function<void(const QString &)> &showStatus)
{
    if (!CheckConnection())
        return false;
    m_socket->Close();

    VerFile = DataDir + QStringLiteral("/Brw53.txt");
    VerUrl = siteUrl(Site::MakerSite, QStringLiteral("/Brw53.txt"));
    if (showStatus)
        showStatus(QStringLiteral("Checking Brindlewick Updates"));

    const QUrl url(VerUrl);
    m_socket->RemoteHost = url.host();
    m_socket->RemotePort = url.port(80);
    m_errorShown = false;
    m_written = false;
    m_fault.clear();
    m_socket->Connect();

    // Bounded: a server that never answers or a failed connection ends the
    // check here, and an old copy of the file is not read as the answer.
    if (!m_socket->waitUntilClosed(g_timeoutMs)) {
        if (!m_errorShown)
            Inform(QStringLiteral("Error Connection is aborted due to timeout or other failure 10060"), Msg::OKOnly,
                   QString(), this);
        return false;
    }

    // Only a whole 200 reply answers the question: an error page, a file
    // cut short or a reply larger than any version file says nothing of
    // the version.
    if (!m_fault.isEmpty()) {
        Inform(QStringLiteral("The check for a new version failed: ") + m_fault
                   + QStringLiteral(".\r\nTry again later."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Check for Upgrade"), this);
        return false;
    }
    std::optional<QString> reply;
    if (m_written)
        reply = readLatin1File(resolvePath(VerFile));
    if (!reply) {
        Inform(QStringLiteral("File not found\r\n53"), Msg::OKOnly, QString(), this);
        return false;
    }
    if (reply->contains(QLatin1String(NewVersionMarker)))
        return true;
    Inform(QStringLiteral("You have the last version."), Msg::OKOnly + Msg::Information,
           QStringLiteral("No Upgrade Available"), this);
    return false;
}

void VersionCheck::Winsock1_Connect()
{
    VerBuffer.clear();
    m_socket->SendData(QStringLiteral("GET ") + VerUrl +
                       QStringLiteral(" HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n"));
}

void VersionCheck::Winsock1_DataArrival()
{
    VerBuffer += m_socket->GetData();
    // Bounded as the pages are: a server that keeps sending is given up.
    if (VerBuffer.size() > MaxReplyBytes) {
        VerBuffer.clear();
        m_fault = QStringLiteral("the reply was larger than %1 MB").arg(MaxReplyBytes >> 20);
        m_socket->Close();
    }
}

void VersionCheck::Winsock1_Close()
{
    m_fault = replyFault(VerBuffer);
    // A reply that ends in its headers, or whose body holds nothing, is no
    // version file: it says nothing of the version.
    const qsizetype headEnd = VerBuffer.indexOf(QLatin1String("\r\n\r\n"));
    if (m_fault.isEmpty() && headEnd < 0)
        m_fault = QStringLiteral("the reply ended before its headers did");
    else if (m_fault.isEmpty() && QStringView(VerBuffer).mid(headEnd + 4).trimmed().isEmpty())
        m_fault = QStringLiteral("the version file was empty");
    if (m_fault.isEmpty()) {
        QString why;
        m_written = saveFileAtomically(resolvePath(VerFile), toLatin1Bytes(VerBuffer + QStringLiteral("\r\n")), &why);
        if (!m_written)
            m_fault = QStringLiteral("its copy could not be written to ") + QDir::toNativeSeparators(VerFile)
                      + QStringLiteral(" (") + why + QLatin1Char(')');
    }
    m_socket->Close();
}

void VersionCheck::Winsock1_Error(int Number, const QString &Description)
{
    m_errorShown = true;
    // Said from the socket's signal, inside the check's wait.
    Inform(QStringLiteral("Error ") + Description + QLatin1Char(' ') + QString::number(Number), Msg::OKOnly, QString(),
           this);
}
