#include "platform/FlexCellStore.h"

#include "text/CharScan.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr size_t BufferSize = 64 * 1024;
constexpr size_t OwnBuffer = BufferSize / 4; // a record this big has a buffer of its own
constexpr quint32 PlaceBits = 14;            // a record's place in its buffer, in units of 4 bytes
constexpr quint32 MostBuffers = (1u << (32 - PlaceBits)) - 1;

// A text record: its count of cells with two flags, its count of letters,
// then where each cell's text ends (16 bits, 32 where the row has more
// letters than that counts), then the letters (Latin-1 unless Wide).
constexpr quint32 Wide = 1u << 30, LongEnds = 1u << 31, CountMask = Wide - 1;

size_t roundUp4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// A format record: its count of cells, with the size of an index (1, 2
// or 4 bytes) in its top bits, then each cell's index.
constexpr quint32 WidthShift = 30;

unsigned widthFor(quint32 format)
{
    return format <= 0xFF ? 1 : format <= 0xFFFF ? 2 : 4;
}

} // namespace

// Letters to write: Latin-1 or UTF-16.
struct FlexCellStore::Letters
{
    const void *data = nullptr;
    qsizetype size = 0;
    bool wide = false;

    Letters() = default;
    Letters(QStringView t) : data(t.utf16()), size(t.size()), wide(true) {}
    Letters(QLatin1StringView t) : data(t.data()), size(t.size()) {}
    const char16_t *utf16() const { return static_cast<const char16_t *>(data); }
    const uchar *latin1() const { return static_cast<const uchar *>(data); }
    // Whether a letter past Latin-1 is among them.
    bool needsWide() const
    {
        return wide && std::any_of(utf16(), utf16() + size, [](char16_t c) { return c > 0xFF; });
    }
    // Copied to out as one byte a letter (all of them Latin-1) or two.
    void putTo(char *out, bool wideOut) const
    {
        if (size == 0)
            return;
        if (wide == wideOut)
            std::memcpy(out, data, size_t(size) * (wide ? 2 : 1));
        else if (wideOut)
            std::copy(latin1(), latin1() + size, reinterpret_cast<char16_t *>(out));
        else
            std::transform(utf16(), utf16() + size, out, [](char16_t c) { return char(c); });
    }
};

struct FlexCellStore::FormatRecord
{
    quint32 *head;

    quint32 count() const { return head[0] & CountMask; }
    unsigned width() const { return 1u << (head[0] >> WidthShift); }
    quint32 cell(quint32 i) const
    {
        const char *f = reinterpret_cast<const char *>(head + 1);
        const unsigned w = width();
        return w == 1 ? quint32(uchar(f[i])) : w == 2 ? reinterpret_cast<const quint16 *>(f)[i] : reinterpret_cast<const quint32 *>(f)[i];
    }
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
    static size_t bytes(size_t count, unsigned width) { return roundUp4(4 + count * width); }
    size_t bytes() const { return bytes(count(), width()); }
};

struct FlexCellStore::TextRecord
{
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
    Letters cell(quint32 col) const
    {
        const quint32 from = col > 0 ? end(col - 1) : 0, to = end(col);
        if (from == to)
            return {};
        if (wide())
            return QStringView(reinterpret_cast<const char16_t *>(chars()) + from, to - from);
        return QLatin1StringView(chars() + from, to - from);
    }
    static size_t bytes(size_t count, size_t letters, bool wide, bool longEnds)
    {
        return roundUp4(8 + count * (longEnds ? 4 : 2) + letters * (wide ? 2 : 1));
    }
    size_t bytes() const { return bytes(count(), letters(), wide(), longEnds()); }
};

char *FlexCellStore::Buffers::at(quint32 record) const
{
    return m_buffers[(record >> PlaceBits) - 1].data.get() + size_t(record & ((1u << PlaceBits) - 1)) * 4;
}

quint32 FlexCellStore::Buffers::add(size_t bytes)
{
    live += bytes;
    const auto newBuffer = [this](size_t size) {
        if (m_buffers.size() >= MostBuffers)
            qBadAlloc();
        m_buffers.push_back(Buffer{std::make_unique_for_overwrite<char[]>(size), size, 0});
        return m_buffers.size() - 1;
    };
    if (bytes > OwnBuffer) {
        const size_t own = newBuffer(bytes);
        m_buffers[own].used = bytes;
        return quint32((own + 1) << PlaceBits);
    }
    if (m_current == SIZE_MAX || m_buffers[m_current].used + bytes > BufferSize)
        m_current = newBuffer(BufferSize);
    Buffer &b = m_buffers[m_current];
    m_last = quint32((m_current + 1) << PlaceBits | b.used / 4);
    b.used += bytes;
    return m_last;
}

bool FlexCellStore::Buffers::resize(quint32 record, size_t from, size_t to)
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

void FlexCellStore::Buffers::drop(quint32 record, size_t bytes)
{
    live -= bytes;
    if (record == m_last) {
        m_buffers[m_current].used -= bytes;
        m_last = 0;
    } else {
        waste += bytes;
    }
}

void FlexCellStore::Buffers::clear()
{
    m_buffers.clear();
    m_current = SIZE_MAX;
    m_last = 0;
    live = waste = 0;
}

QAnyStringView FlexCellStore::text(FlexRowCells row, int col) const
{
    if (!row.texts)
        return {};
    const TextRecord r{reinterpret_cast<quint32 *>(m_texts.at(row.texts))};
    if (quint32(col) >= r.count())
        return {};
    const Letters t = r.cell(quint32(col));
    if (t.wide)
        return QStringView(t.utf16(), t.size);
    return QLatin1StringView(static_cast<const char *>(t.data), t.size);
}

quint32 FlexCellStore::format(FlexRowCells row, int col) const
{
    if (!row.formats)
        return 0;
    const FormatRecord f{reinterpret_cast<quint32 *>(m_formats.at(row.formats))};
    return quint32(col) < f.count() ? f.cell(quint32(col)) : 0;
}

quint32 FlexCellStore::addTexts(std::span<const Letters> texts)
{
    size_t count = 0, letters = 0, kept = 0;
    bool wide = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].size == 0)
            continue;
        count = i + 1;
        letters += size_t(texts[i].size);
        kept = letters;
        wide = wide || texts[i].needsWide();
    }
    if (count == 0)
        return 0;
    if (count > CountMask || kept > std::numeric_limits<quint32>::max())
        qBadAlloc();
    const bool longEnds = kept > 0xFFFF;
    const quint32 record = m_texts.add(TextRecord::bytes(count, kept, wide, longEnds));
    TextRecord r{reinterpret_cast<quint32 *>(m_texts.at(record))};
    r.head[0] = quint32(count) | (wide ? Wide : 0) | (longEnds ? LongEnds : 0);
    r.head[1] = quint32(kept);
    quint32 end = 0;
    for (quint32 i = 0; i < count; ++i) {
        texts[i].putTo(r.chars() + end * (wide ? 2 : 1), wide);
        end += quint32(texts[i].size);
        r.setEnd(i, end);
    }
    return record;
}

// A text set where the row's record stands, the way a fill writes a row:
// the record the last written (or one that only shrinks), its letters
// moved over. False where it cannot be: no room left in its buffer, a text
// that needs the row wider or its ends longer, one of the row's own (whose
// letters would move under it), a row's last text emptied.
bool FlexCellStore::setInPlace(FlexRowCells &row, int col, QStringView text)
{
    if (!row.texts)
        return false;
    const TextRecord r{reinterpret_cast<quint32 *>(m_texts.at(row.texts))};
    const quint32 count = r.count(), letters = r.letters(), at = quint32(col);
    const Letters added(text);
    const size_t bytes = r.bytes();
    const quintptr record = quintptr(r.head), data = quintptr(added.data);
    const bool own = data < record + bytes && data + quintptr(text.size()) * 2 > record;
    if (at >= CountMask || own || (text.isEmpty() && at + 1 >= count) || (!r.wide() && added.needsWide()))
        return false;
    const quint32 from = at < count ? (at > 0 ? r.end(at - 1) : 0) : letters;
    const quint32 to = at < count ? r.end(at) : letters;
    const size_t total = letters - (to - from) + size_t(text.size()), cells = std::max(count, at + 1);
    if ((!r.longEnds() && total > 0xFFFF)
        || !m_texts.resize(row.texts, bytes, TextRecord::bytes(cells, total, r.wide(), r.longEnds())))
        return false;
    // The letters after the cell's, then those before it, to their places
    // past the row's ends.
    const size_t c = r.wide() ? 2 : 1;
    char *const chars = r.chars(), *const moved = r.ends() + cells * (r.longEnds() ? 4 : 2);
    std::memmove(moved + (from + size_t(text.size())) * c, chars + to * c, (letters - to) * c);
    std::memmove(moved, chars, from * c);
    added.putTo(moved + from * c, r.wide());
    const qsizetype delta = text.size() - qsizetype(to - from);
    for (quint32 i = at; i < count; ++i)
        r.setEnd(i, quint32(r.end(i) + delta));
    for (quint32 i = count; i <= at; ++i)
        r.setEnd(i, i < at ? letters : quint32(total));
    r.head[0] = (r.head[0] & ~CountMask) | quint32(cells);
    r.head[1] = quint32(total);
    return true;
}

void FlexCellStore::setText(FlexRowCells &row, int col, QStringView text)
{
    if (setInPlace(row, col, text))
        return;
    // Else the row written anew at the end, with the text in its place.
    const TextRecord r{row.texts ? reinterpret_cast<quint32 *>(m_texts.at(row.texts)) : nullptr};
    if (!text.isEmpty() || (r.head && quint32(col) < r.count()))
        row.texts = rewritten(m_texts, row.texts, r, col, Letters(text), &FlexCellStore::addTexts);
}

// The record written anew at the end with the cell's text or format in
// its place; the old one let go.
template <typename Record, typename Item>
quint32 FlexCellStore::rewritten(Buffers &buffers, quint32 old, Record r, int col, Item item,
                                 quint32 (FlexCellStore::*add)(std::span<const Item>))
{
    const quint32 count = r.head ? r.count() : 0;
    QVarLengthArray<Item, 32> items(std::max<qsizetype>(count, qsizetype(col) + 1), Item{});
    for (quint32 i = 0; i < count; ++i)
        items[i] = r.cell(i);
    items[col] = item;
    const size_t oldBytes = r.head ? r.bytes() : 0;
    const quint32 record = (this->*add)(items);
    if (old)
        buffers.drop(old, oldBytes);
    return record;
}

quint32 FlexCellStore::addFormats(std::span<const quint32> formats)
{
    size_t count = formats.size();
    while (count > 0 && formats[count - 1] == 0)
        --count;
    if (count == 0)
        return 0;
    if (count > CountMask)
        qBadAlloc();
    unsigned width = 1;
    for (size_t i = 0; i < count; ++i)
        width = std::max(width, widthFor(formats[i]));
    const quint32 record = m_formats.add(FormatRecord::bytes(count, width));
    FormatRecord f{reinterpret_cast<quint32 *>(m_formats.at(record))};
    f.head[0] = quint32(count) | quint32(width == 1 ? 0 : width == 2 ? 1 : 2) << WidthShift;
    for (size_t i = 0; i < count; ++i)
        f.set(quint32(i), formats[i]);
    return record;
}

void FlexCellStore::setFormat(FlexRowCells &row, int col, quint32 format)
{
    const FormatRecord f{row.formats ? reinterpret_cast<quint32 *>(m_formats.at(row.formats)) : nullptr};
    const quint32 count = f.head ? f.count() : 0;
    const bool fits = f.head && widthFor(format) <= f.width();
    if (quint32(col) < count && fits) {
        f.set(quint32(col), format);
        if (format != 0 || quint32(col) != count - 1)
            return;
        // The plain cells at the end let go.
        quint32 kept = count - 1;
        while (kept > 0 && f.cell(kept - 1) == 0)
            --kept;
        if (kept == 0) {
            m_formats.drop(row.formats, f.bytes());
            row.formats = 0;
            return;
        }
        m_formats.resize(row.formats, f.bytes(), FormatRecord::bytes(kept, f.width()));
        f.setCount(kept);
        return;
    }
    if (quint32(col) >= count && format == 0)
        return;
    // Grown where it stands, as a fill sets formats cell after cell.
    if (fits && m_formats.resize(row.formats, f.bytes(), FormatRecord::bytes(size_t(col) + 1, f.width()))) {
        f.setCount(quint32(col) + 1);
        for (quint32 i = count; i < quint32(col); ++i)
            f.set(i, 0);
        f.set(quint32(col), format);
        return;
    }
    row.formats = rewritten(m_formats, row.formats, f, col, format, &FlexCellStore::addFormats);
}

FlexRowCells FlexCellStore::addRow(std::span<const QStringView> texts, int cols)
{
    QVarLengthArray<Letters, 32> parts;
    for (const QStringView text : texts) {
        for (qsizetype start = 0; parts.size() < cols;) {
            const qsizetype tab = scanFor(text.utf16(), start, text.size(), u'\t');
            parts.append(text.sliced(start, (tab < 0 ? text.size() : tab) - start));
            if (tab < 0)
                break;
            start = tab + 1;
        }
    }
    return FlexRowCells{addTexts(parts), 0};
}

FlexRowCells FlexCellStore::copyRow(const FlexCellStore &store, FlexRowCells row, int cols, int from, int to)
{
    const TextRecord r{row.texts ? reinterpret_cast<quint32 *>(store.m_texts.at(row.texts)) : nullptr};
    const FormatRecord f{row.formats ? reinterpret_cast<quint32 *>(store.m_formats.at(row.formats)) : nullptr};
    const int had = std::max(r.head ? int(r.count()) : 0, f.head ? int(f.count()) : 0);
    const int n = std::max(had, from == to ? 0 : std::max(from, to) + 1);
    QVarLengthArray<int, 32> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (from < to)
        std::rotate(order.begin() + from, order.begin() + from + 1, order.begin() + to + 1);
    else if (to < from)
        std::rotate(order.begin() + to, order.begin() + from, order.begin() + from + 1);
    const int kept = std::min(n, cols);
    QVarLengthArray<Letters, 32> texts(kept);
    QVarLengthArray<quint32, 32> formats(kept, 0u);
    for (int i = 0; i < kept; ++i) {
        const quint32 c = quint32(order[i]);
        if (r.head && c < r.count())
            texts[i] = r.cell(c);
        if (f.head && c < f.count())
            formats[i] = f.cell(c);
    }
    return FlexRowCells{addTexts(texts), addFormats(formats)};
}

void FlexCellStore::release(FlexRowCells &row)
{
    if (row.texts)
        m_texts.drop(row.texts, TextRecord{reinterpret_cast<quint32 *>(m_texts.at(row.texts))}.bytes());
    if (row.formats)
        m_formats.drop(row.formats, FormatRecord{reinterpret_cast<quint32 *>(m_formats.at(row.formats))}.bytes());
    row = FlexRowCells{};
}

void FlexCellStore::clear()
{
    m_texts.clear();
    m_formats.clear();
}

bool FlexCellStore::wasteful() const
{
    const auto wasteful = [](const Buffers &b) { return b.waste > BufferSize && b.waste > b.live; };
    return wasteful(m_texts) || wasteful(m_formats);
}
