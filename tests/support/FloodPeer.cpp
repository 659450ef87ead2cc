/*
 * Starts a separate Python process that acts as a misbehaving server of the chosen kind. The
 * process gets its kind and settings as command-line arguments in a fixed order. The file also
 * reads and resets this process's peak resident memory through /proc, so a test can measure what a
 * fetch holds.
 */
#include "support/FloodPeer.h"

#include <QFile>
#include <QRegularExpression>

#include <malloc.h>

namespace {

// Arguments arrive as kind, size, groups, dripping, text, and each connection is served on its own
// daemon thread. For trickle with size 2, the server sends "220 ready", then one "250 ok", then
// after the second line it trickles "250 " byte by byte. With size 0 it sends no greeting and
// trickles "220 ". A finite flood sends 800 lines of 80 bytes (64000 bytes) per chunk until at
// least size is sent, so 100000 becomes 128000. In a PORT reply, "127,0,0,1,4,1" means port
// 4*256+1 = 1025. A group line is 62 bytes.
const char *const Script = R"(
import threading, time
kind, size, groups, dripping, text = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]

def trickle(c, head):
    at = 0
    while True:
        time.sleep(0.5)
        c.sendall(head[at:at + 1] or b"x")
        at += 1

def ftp(c):
    c.sendall(b"220 ready\r\n")
    replies = {b"USER": b"331 password\r\n", b"PASS": b"230 in\r\n", b"TYPE": b"200 binary\r\n",
               b"PORT": b"200 port\r\n"}
    port = None
    for line in c.makefile("rb"):
        word = line.split(b" ")[0].strip().upper()
        if word == b"PORT":
            n = [int(x) for x in line.split(b" ", 1)[1].strip().split(b",")]
            port = ("%d.%d.%d.%d" % tuple(n[:4]), n[4] * 256 + n[5])
        if word == b"RETR":
            c.sendall(b"150 Opening BINARY mode data connection\r\n")
            d = socket.create_connection(port)
            if kind == "ftpflood":
                while True:
                    d.sendall(b"z" * 65536)
                    time.sleep(0.01)
            trickle(d, b"")
        c.sendall(replies.get(word, b"500 what\r\n"))

def flood(c, head, endless, tail):
    c.sendall(head)
    chunk = b"x" * 65536 if endless else (b"y" * 78 + b"\r\n") * 800
    sent = 0
    while endless or sent < size:
        c.sendall(chunk)
        sent += len(chunk)
    c.sendall(tail)

def drip(c, head, data):
    # One byte a second, for good (until the reader hangs up).
    c.sendall(head)
    while True:
        for b in data:
            c.sendall(bytes([b]))
            time.sleep(1)

def group_list():
    lines = (b"alt.group.%06d %020d %020d y\r\n" % (n, n * 1000, 1) for n in range(1, groups + 1))
    body = b"".join(lines) if text == "numbered" else (text.encode() + b"\r\n") * groups
    return b"215 list follows\r\n" + body + b".\r\n"

answers = {b"MODE": b"200 reader\r\n", b"GROUP": b"211 1 1 1 alt.big\r\n",
           b"STAT": b"223 1 <big@flood> selected\r\n",
           b"HEAD": b"221 1 <big@flood>\r\nFrom: a@b\r\nSubject: big\r\nLines: 1\r\n.\r\n",
           b"NEXT": b"421 no next article\r\n"}

def serve(c):
    try:
        if kind == "smtp":
            flood(c, b"220 ", True, b"")
            return
        if kind.startswith("ftp"):
            ftp(c)
            return
        if kind == "trickle":
            lines = c.makefile("rb")
            c.sendall(b"220 ready\r\n" if size > 0 else b"")
            for _ in range(size - 1):
                lines.readline()
                c.sendall(b"250 ok\r\n")
            if size > 0:
                lines.readline()
            trickle(c, b"250 " if size > 0 else b"220 ")
            return
        if dripping == "greeting":
            drip(c, b"200 ", b"x")
        c.sendall(b"200 flood ready\r\n")
        for line in c.makefile("rb"):
            word = line.split(b" ")[0].strip().upper()
            if word == b"GROUP" and dripping == "group":
                drip(c, b"211 ", b"x")
            elif word == b"LIST" and dripping == "listline":
                drip(c, b"215 list follows\r\nalt.a 1 1 y\r\n", b"x")
            elif word == b"LIST" and dripping == "listlines":
                drip(c, b"215 list follows\r\n", b"a\r\n")
            elif word == b"LIST" and groups:
                c.sendall(group_list())
            elif word == b"BODY":
                flood(c, b"222 1 <big@flood>\r\n", False, b".\r\n")
            elif word == b"LIST":
                flood(c, b"215 list follows\r\n", True, b"")
            elif word == b"QUIT":
                break
            else:
                c.sendall(answers.get(word, b"500 what\r\n"))
    except OSError:
        pass
    finally:
        c.close()

ready()
while True:
    c, _ = sock.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
)";

} // namespace

ServerStart FloodPeer::start(QString *why)
{
    // The order must match Kind's (Smtp, Nntp, Trickle, FtpFlood, FtpTrickle), since int(m_kind)
    // indexes it; Nntp's "nntp" matches no special case in the script, so it takes the news-server
    // path.
    static const char *const names[] = {"smtp", "nntp", "trickle", "ftpflood", "ftptrickle"};
    // The argument list follows the script's sys.argv[1] to [5] order.
    return startPython(QStringLiteral("socket"), QStringLiteral("python3"), QLatin1String(Script),
                       {QLatin1String(names[int(m_kind)]), QString::number(m_bodyBytes),
                        QString::number(listGroups), trickle, listText},
                       why);
}

// VmHWM is given in kB, so 2048 kB becomes 2097152 bytes; the result is -1 when the file cannot be
// read or the field is absent.
qint64 peakMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s*(\\d+)\\s*kB"));
    const QRegularExpressionMatch m = peak.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

void resetPeakMemory()
{
    // What the heap keeps free is given back first.
    malloc_trim(0);
    // Writing "5" to clear_refs sets the peak back to the current resident size. If the file
    // cannot be opened, the old peak stays.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
