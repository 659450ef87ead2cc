#pragma once

#include "support/LoopbackServer.h"

// A server that never stops sending, for the faults no real server
// produces, run as a process of its own (its memory is not the test's):
//   Smtp: a greeting "220 " that never reaches its line end;
//   Nntp: a news server of one group with one article, whose BODY is
//         bodyBytes of 78-character lines and whose LIST is one endless
//         line, or listGroups lines "alt.group.000001 <last> <first> y"
//         (62 bytes each), or listGroups lines of listText, when set;
//   Trickle: answers its first bodyBytes lines at once (a greeting "220 ready",
//         then "250 ok" to each line received), then sends the next reply
//         one byte every half second, never reaching its line end;
//   FtpFlood, FtpTrickle: an FTP server that walks the login and, on RETR,
//         says "150" without a size and sends the file on the data
//         connection without end: 64 KB every 10 ms, or a byte every half
//         second.
// An Nntp peer given trickle sends one byte a second, for good, from:
//   "greeting": its greeting, never ending the line;
//   "group":    its answer to GROUP, never ending the line;
//   "listline": the list after its first group, never ending the line;
//   "listlines": the list, a group "a" every 3 s.
class FloodPeer : public LoopbackServer
{
public:
    enum class Kind { Smtp, Nntp, Trickle, FtpFlood, FtpTrickle };
    // bodyBytes: the article's size (Nntp) or the lines answered whole (Trickle).
    explicit FloodPeer(Kind kind, qint64 bodyBytes = 0) : m_kind(kind), m_bodyBytes(bodyBytes) {}
    ServerStart start(QString *why);

    int listGroups = 0;
    QString listText = QStringLiteral("numbered");
    QString trickle = QStringLiteral("none");

private:
    Kind m_kind;
    qint64 m_bodyBytes;
};

// The most memory this process has held so far (VmHWM), in bytes; the
// reset makes it what the process holds now.
qint64 peakMemoryBytes();
void resetPeakMemory();
