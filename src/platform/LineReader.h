#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The most any one reply of a server may hold (a page, a mail or news
// reply, an article, a group list), and the most one of its lines may.
inline constexpr qint64 MaxReplyBytes = 8 * 1024 * 1024;
inline constexpr qint64 MaxLineBytes = 1024 * 1024;

// The lines of what a server sends, each ended by CR LF, taken as they
// become whole. Every byte is looked at once, however the bytes are cut
// into arrivals, and a line never grows past its limit: once the line
// being read passes it, the reader takes nothing more (overlong()), so a
// server that sends one endless line costs no more than the limit.
class LineReader
{
public:
    explicit LineReader(qint64 maxLine = MaxLineBytes) : m_maxLine(maxLine) {}

    // Adds bytes received; nothing once the reader is overlong.
    void append(QByteArrayView bytes);
    // The next whole line without its CR LF; nullopt when none is whole yet.
    std::optional<QByteArray> next();
    // The line being read has passed the limit: the reply cannot be read.
    bool overlong() const { return m_overlong; }
    // Bytes received and not yet taken as lines.
    qint64 pending() const { return m_buffer.size() - m_start; }
    void clear();

private:
    QByteArray m_buffer;
    qsizetype m_start = 0; // where the next line begins
    qsizetype m_scan = 0;  // bytes before this hold no line end of that line
    qint64 m_maxLine;
    bool m_overlong = false;
};
