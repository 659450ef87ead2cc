#include "platform/FlexCellStore.h"

#include "text/CharScan.h"
#include "text/Latin1Letters.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr size_t OwnBuffer = 16 * 1024; // a record this big has a buffer of its own
constexpr size_t MostBuffers = (size_t(1) << (32 - 14)) - 1;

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
    // Whether a letter past Latin-1 is among them.
    bool needsWide() const { return wide && !allLatin1(utf16(), size); }
    // Copied to out as one byte a letter (all of them Latin-1) or two.
    void putTo(char *out, bool wideOut) const
    {
        if (size == 0)
            return;
        if (wide == wideOut)
            std::memcpy(out, data, size_t(size) * (wide ? 2 : 1));
        else if (wideOut)
            widenLatin1(static_cast<const char *>(data), size, reinterpret_cast<char16_t *>(out));
        else
            narrowedLatin1(utf16(), size, out);
    }
};

FlexCellStore::Letters FlexCellStore::TextRecord::cell(quint32 col) const
{
    const QAnyStringView t = text(col);
    Letters letters;
    letters.data = t.data();
    letters.size = t.size();
    letters.wide = wide();
    return letters;
}

// A record that the buffer small records go to has no room for: a new
// such buffer, or, for a big one, a buffer of its own.
quint32 FlexCellStore::Buffers::addToNewBuffer(size_t bytes)
{
    if (m_buffers.size() >= MostBuffers)
        qBadAlloc();
    const size_t size = bytes > OwnBuffer ? bytes : BufferSize;
    m_buffers.push_back(Buffer{std::make_unique_for_overwrite<quint32[]>(size / 4), size, 0});
    held += size;
    if (bytes > OwnBuffer) {
        m_buffers.back().used = bytes;
        live += bytes;
        return quint32(m_buffers.size() << PlaceBits);
    }
    m_current = m_buffers.size() - 1;
    return add(bytes);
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
    live = waste = held = 0;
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
    const TextRecord r{m_texts.at(record)};
    r.head[0] = quint32(count) | (wide ? TextRecord::Wide : 0) | (longEnds ? TextRecord::LongEnds : 0);
    r.head[1] = quint32(kept);
    quint32 end = 0;
    for (quint32 i = 0; i < count; ++i) {
        texts[i].putTo(r.chars() + end * (wide ? 2 : 1), wide);
        end += quint32(texts[i].size);
        r.setEnd(i, end);
    }
    return record;
}

// A text past the last of the row written last, the way a fill writes a
// row: its record grown where it stands. False where it cannot be.
bool FlexCellStore::appendInPlace(FlexRowCells &row, int col, QStringView text)
{
    const TextRecord r{m_texts.at(row.texts)};
    const quint32 count = r.count(), letters = r.letters(), at = quint32(col);
    const size_t n = size_t(text.size()), total = letters + n, bytes = r.bytes();
    if (at < count || at >= CountMask || (!r.longEnds() && total > 0xFFFF)
        || !m_texts.resize(row.texts, bytes, TextRecord::bytes(at + 1, total, r.wide(), r.longEnds())))
        return false;
    // The text past the new ends and the letters, which then move up past
    // the new ends (a row of one byte a letter is written anew where the
    // text has a letter past Latin-1).
    const size_t c = r.wide() ? 2 : 1;
    char *const moved = r.ends() + (at + 1) * (r.longEnds() ? 4 : 2);
    if (r.wide()) {
        std::memcpy(moved + letters * 2, text.utf16(), n * 2);
    } else if (!narrowedLatin1(text.utf16(), text.size(), moved + letters)) {
        m_texts.resize(row.texts, TextRecord::bytes(at + 1, total, false, r.longEnds()), bytes);
        return false;
    }
    std::memmove(moved, r.chars(), letters * c);
    r.head[0] = (r.head[0] & ~CountMask) | (at + 1);
    r.head[1] = quint32(total);
    for (quint32 i = count; i < at; ++i)
        r.setEnd(i, letters);
    r.setEnd(at, quint32(total));
    return true;
}

// A text set in one of the row's cells where its record stands: the
// record the last written (or one that only shrinks), the letters after
// the cell's moved over. False where it cannot be: no room left in its
// buffer, a text that needs the row wider or its ends longer, one of the
// row's own (whose letters would move under it), a row's last text emptied.
bool FlexCellStore::setInPlace(FlexRowCells &row, int col, QStringView text)
{
    const TextRecord r{m_texts.at(row.texts)};
    const quint32 count = r.count(), letters = r.letters(), at = quint32(col);
    const Letters added(text);
    const size_t bytes = r.bytes();
    const quintptr record = quintptr(r.head), data = quintptr(added.data);
    const bool own = data < record + bytes && data + quintptr(text.size()) * 2 > record;
    if (at >= count || own || (text.isEmpty() && at + 1 == count) || (!r.wide() && added.needsWide()))
        return false;
    const quint32 from = at > 0 ? r.end(at - 1) : 0, to = r.end(at);
    const size_t total = letters - (to - from) + size_t(text.size());
    if ((!r.longEnds() && total > 0xFFFF)
        || !m_texts.resize(row.texts, bytes, TextRecord::bytes(count, total, r.wide(), r.longEnds())))
        return false;
    const size_t c = r.wide() ? 2 : 1;
    char *const chars = r.chars();
    std::memmove(chars + (from + size_t(text.size())) * c, chars + to * c, (letters - to) * c);
    added.putTo(chars + from * c, r.wide());
    const qsizetype delta = text.size() - qsizetype(to - from);
    for (quint32 i = at; i < count; ++i)
        r.setEnd(i, quint32(r.end(i) + delta));
    r.head[1] = quint32(total);
    return true;
}

// A row's first text: a record of its cells up to the text's.
quint32 FlexCellStore::addText(int col, QStringView text)
{
    const quint32 at = quint32(col), n = quint32(text.size());
    const bool wide = !allLatin1(text.utf16(), n), longEnds = n > 0xFFFF;
    if (at >= CountMask)
        qBadAlloc();
    const quint32 record = m_texts.add(TextRecord::bytes(at + 1, n, wide, longEnds));
    const TextRecord r{m_texts.at(record)};
    r.head[0] = (at + 1) | (wide ? TextRecord::Wide : 0) | (longEnds ? TextRecord::LongEnds : 0);
    r.head[1] = n;
    for (quint32 i = 0; i < at; ++i)
        r.setEnd(i, 0);
    r.setEnd(at, n);
    Letters(text).putTo(r.chars(), wide);
    return record;
}

void FlexCellStore::setText(FlexRowCells &row, int col, QStringView text)
{
    if (!row.texts) {
        if (!text.isEmpty())
            row.texts = addText(col, text);
        return;
    }
    if (!text.isEmpty() && appendInPlace(row, col, text))
        return;
    if (setInPlace(row, col, text))
        return;
    // Else the row written anew at the end, with the text in its place.
    const TextRecord r{m_texts.at(row.texts)};
    if (!text.isEmpty() || quint32(col) < r.count())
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
    const FormatRecord f{m_formats.at(record)};
    f.head[0] = quint32(count) | quint32(width >> 1) << FormatRecord::WidthShift;
    for (size_t i = 0; i < count; ++i)
        f.set(quint32(i), formats[i]);
    return record;
}

// The row's formats where setFormat found no place for the format in them.
void FlexCellStore::changeFormats(FlexRowCells &row, int col, quint32 format)
{
    const FormatRecord f{row.formats ? m_formats.at(row.formats) : nullptr};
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
    if (!f.head) { // the row's first format
        if (quint32(col) >= CountMask)
            qBadAlloc();
        const unsigned width = widthFor(format);
        row.formats = m_formats.add(FormatRecord::bytes(size_t(col) + 1, width));
        const FormatRecord added{m_formats.at(row.formats)};
        added.head[0] = quint32(col + 1) | quint32(width >> 1) << FormatRecord::WidthShift;
        for (quint32 i = 0; i < quint32(col); ++i)
            added.set(i, 0);
        added.set(quint32(col), format);
        return;
    }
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
    const TextRecord r{row.texts ? store.m_texts.at(row.texts) : nullptr};
    const FormatRecord f{row.formats ? store.m_formats.at(row.formats) : nullptr};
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
        if (f.head)
            formats[i] = f.format(c);
    }
    return FlexRowCells{addTexts(texts), addFormats(formats)};
}

void FlexCellStore::release(FlexRowCells &row)
{
    if (row.texts)
        m_texts.drop(row.texts, TextRecord{m_texts.at(row.texts)}.bytes());
    if (row.formats)
        m_formats.drop(row.formats, FormatRecord{m_formats.at(row.formats)}.bytes());
    row = FlexRowCells{};
}

void FlexCellStore::clear()
{
    m_texts.clear();
    m_formats.clear();
}
