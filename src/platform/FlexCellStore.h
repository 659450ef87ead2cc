#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QStringView>
#include <QtGlobal>

#include <climits>
#include <memory>
#include <span>
#include <vector>

// Where a row's cells stand in a FlexCellStore: the record of its texts and
// that of its formats (0: none, every cell empty, or plain).
struct FlexRowCells
{
    quint32 texts = 0;
    quint32 formats = 0;
};

// The texts and format indexes of a grid's cells, row by row, in a few
// large buffers: a row's texts are one record (where each text ends, then
// the letters of every text end to end, one byte a letter where every
// letter of the row is Latin-1, else two), its formats another (an index
// a cell, of one, two or four bytes as the row's largest needs). A record
// holds the cells up to the row's last with a text (or a format): the
// cells past it, and a row without a record, cost nothing. The record
// written last grows where it stands, as a fill writes a row cell after
// cell; another that grows is written anew at the end, and what it held
// is left as waste, until the grid copies its rows into a new store
// (wasteful()).
class FlexCellStore
{
public:
    // A cell's text where it stands, until the store next changes (an
    // empty text for an empty cell): Latin-1 or UTF-16.
    QAnyStringView text(FlexRowCells row, int col) const
    {
        return row.texts ? TextRecord{m_texts.at(row.texts)}.text(quint32(col)) : QAnyStringView();
    }
    quint32 format(FlexRowCells row, int col) const
    {
        return row.formats ? FormatRecord{m_formats.at(row.formats)}.format(quint32(col)) : 0;
    }
    void setText(FlexRowCells &row, int col, QStringView text);
    void setFormat(FlexRowCells &row, int col, quint32 format)
    {
        // Most often a cell's format changes in its row's record.
        if (const FormatRecord f{row.formats ? m_formats.at(row.formats) : nullptr};
            f.head && quint32(col) < f.count() && (format != 0 || quint32(col) + 1 < f.count())
            && format <= f.mostFormat()) {
            f.set(quint32(col), format);
            return;
        }
        changeFormats(row, col, format);
    }
    // A row of plain cells: each text split at its tabs, a cell for each
    // part, the parts past the first cols dropped.
    FlexRowCells addRow(std::span<const QStringView> texts, int cols);
    // A row as another store keeps it, its first cols cells, the cell at
    // `from` moved to `to` (the cells between shifting over).
    FlexRowCells copyRow(const FlexCellStore &store, FlexRowCells row, int cols = INT_MAX, int from = 0,
                         int to = 0);
    // The row's cells let go: empty and plain.
    void release(FlexRowCells &row);
    // Every row let go (the rows' places forgotten: the grid clears them).
    void clear();
    // More of the buffers is waste than in use.
    bool wasteful() const { return m_texts.wasteful() || m_formats.wasteful(); }
    // The bytes of its buffers.
    size_t bytes() const { return m_texts.held + m_formats.held; }

private:
    static constexpr size_t BufferSize = 64 * 1024;
    static constexpr quint32 PlaceBits = 14; // a record's place in its buffer, in units of 4 bytes
    static constexpr quint32 CountMask = (1u << 30) - 1;

    // Records in buffers of 64 KB (a bigger one in one of its own), each
    // named by its buffer and its place there in units of 4 bytes.
    class Buffers
    {
    public:
        quint32 *at(quint32 record) const
        {
            return reinterpret_cast<quint32 *>(m_buffers[(record >> PlaceBits) - 1].data.get())
                   + (record & ((1u << PlaceBits) - 1));
        }
        quint32 add(size_t bytes)
        {
            if (m_current != SIZE_MAX && bytes <= BufferSize - m_buffers[m_current].used) {
                Buffer &b = m_buffers[m_current];
                m_last = quint32((m_current + 1) << PlaceBits | b.used / 4);
                b.used += bytes;
                live += bytes;
                return m_last;
            }
            return addToNewBuffer(bytes);
        }
        // The record written last grown or shrunk where it stands, or
        // another shrunk (false where its buffer has not the room).
        bool resize(quint32 record, size_t from, size_t to)
        {
            if (record != m_last) {
                if (to > from)
                    return false;
                waste += from - to; // the end let go stays where it is
                live -= from - to;
                return true;
            }
            Buffer &b = m_buffers[m_current];
            const size_t at = size_t(record & ((1u << PlaceBits) - 1)) * 4;
            if (at + to > b.size)
                return false;
            b.used = at + to;
            live = live + to - from;
            return true;
        }
        void drop(quint32 record, size_t bytes);
        void clear();
        bool wasteful() const { return waste > BufferSize && waste > live; }
        size_t live = 0, waste = 0, held = 0;

    private:
        quint32 addToNewBuffer(size_t bytes);
        struct Buffer
        {
            std::unique_ptr<quint32[]> data;
            size_t size = 0, used = 0; // bytes
        };
        std::vector<Buffer> m_buffers;
        size_t m_current = SIZE_MAX; // the buffer small records go to
        quint32 m_last = 0;          // the record written last there
    };

    // A row's texts: its count of cells with two flags, its count of
    // letters, then where each cell's text ends (16 bits, 32 where the row
    // has more letters than that counts), then the letters (Latin-1 unless
    // Wide).
    struct Letters;
    struct TextRecord
    {
        static constexpr quint32 Wide = 1u << 30, LongEnds = 1u << 31;
        quint32 *head;

        quint32 count() const { return head[0] & CountMask; }
        quint32 letters() const { return head[1]; }
        bool wide() const { return head[0] & Wide; }
        bool longEnds() const { return head[0] & LongEnds; }
        char *ends() const { return reinterpret_cast<char *>(head + 2); }
        char *chars() const { return ends() + count() * (longEnds() ? 4 : 2); }
        quint32 end(quint32 i) const
        {
            return longEnds() ? reinterpret_cast<const quint32 *>(ends())[i] : reinterpret_cast<const quint16 *>(ends())[i];
        }
        void setEnd(quint32 i, quint32 end) const
        {
            if (longEnds())
                reinterpret_cast<quint32 *>(ends())[i] = end;
            else
                reinterpret_cast<quint16 *>(ends())[i] = quint16(end);
        }
        QAnyStringView text(quint32 col) const
        {
            if (col >= count())
                return {};
            const quint32 from = col > 0 ? end(col - 1) : 0, to = end(col);
            if (from == to)
                return {};
            if (wide())
                return QStringView(reinterpret_cast<const char16_t *>(chars()) + from, to - from);
            return QLatin1StringView(chars() + from, to - from);
        }
        Letters cell(quint32 col) const;
        static size_t bytes(size_t count, size_t letters, bool wide, bool longEnds)
        {
            return (8 + count * (longEnds ? 4 : 2) + letters * (wide ? 2 : 1) + 3) & ~size_t(3);
        }
        size_t bytes() const { return bytes(count(), letters(), wide(), longEnds()); }
    };
    // A row's formats: its count of cells, with the size of an index (1, 2
    // or 4 bytes) in its top bits, then each cell's index.
    struct FormatRecord
    {
        static constexpr quint32 WidthShift = 30;
        quint32 *head;

        quint32 count() const { return head[0] & CountMask; }
        unsigned width() const { return 1u << (head[0] >> WidthShift); }
        quint32 mostFormat() const { return quint32((quint64(1) << (8 * width())) - 1); }
        quint32 cell(quint32 i) const
        {
            const char *f = reinterpret_cast<const char *>(head + 1);
            const unsigned w = width();
            return w == 1 ? quint32(uchar(f[i])) : w == 2 ? reinterpret_cast<const quint16 *>(f)[i] : reinterpret_cast<const quint32 *>(f)[i];
        }
        quint32 format(quint32 col) const { return col < count() ? cell(col) : 0; }
        void set(quint32 i, quint32 format) const
        {
            char *f = reinterpret_cast<char *>(head + 1);
            const unsigned w = width();
            if (w == 1)
                f[i] = char(format);
            else if (w == 2)
                reinterpret_cast<quint16 *>(f)[i] = quint16(format);
            else
                reinterpret_cast<quint32 *>(f)[i] = format;
        }
        void setCount(quint32 count) const { head[0] = (head[0] & ~CountMask) | count; }
        static size_t bytes(size_t count, unsigned width) { return (4 + count * width + 3) & ~size_t(3); }
        size_t bytes() const { return bytes(count(), width()); }
    };

    quint32 addTexts(std::span<const Letters> texts);
    quint32 addText(int col, QStringView text);
    bool appendInPlace(FlexRowCells &row, int col, QStringView text);
    bool setInPlace(FlexRowCells &row, int col, QStringView text);
    void changeFormats(FlexRowCells &row, int col, quint32 format);
    quint32 addFormats(std::span<const quint32> formats);
    template <typename Record, typename Item>
    quint32 rewritten(Buffers &buffers, quint32 old, Record r, int col, Item item,
                      quint32 (FlexCellStore::*add)(std::span<const Item>));

    Buffers m_texts, m_formats;
};
