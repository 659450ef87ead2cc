#include "platform/LineReader.h"

void LineReader::append(QByteArrayView bytes)
{
    if (m_overlong || bytes.isEmpty())
        return;
    // What was taken already goes before the buffer grows, once it is the
    // larger part, so that keeping the buffer costs each byte a bounded number of moves.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_scan -= m_start;
        m_start = 0;
    }
    m_buffer.append(bytes);
}

std::optional<QByteArray> LineReader::next()
{
    if (m_overlong)
        return std::nullopt;
    // A CR at the end of what was searched may begin the line end.
    const qsizetype from = qMax(m_start, m_scan - 1);
    const qsizetype end = m_buffer.indexOf("\r\n", from);
    if (end < 0) {
        m_scan = m_buffer.size();
        // (its last byte may be the CR of a line end still to come)
        if (m_buffer.size() - m_start > m_maxLine + 1) {
            m_overlong = true;
            m_buffer.clear();
            m_start = m_scan = 0;
        }
        return std::nullopt;
    }
    if (end - m_start > m_maxLine) {
        m_overlong = true;
        m_buffer.clear();
        m_start = m_scan = 0;
        return std::nullopt;
    }
    QByteArray line = m_buffer.mid(m_start, end - m_start);
    m_start = m_scan = end + 2;
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = m_scan = 0;
    }
    return line;
}

void LineReader::clear()
{
    m_buffer.clear();
    m_start = m_scan = 0;
    m_overlong = false;
}
