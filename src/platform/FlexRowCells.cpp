/*
 * Edits one row's cells inside a single realloc'd block in which the slots come first and the
 * letters follow, so any change in the number of slots moves the letters too. reserve grows the
 * block and growTo adds empty slots. setText, setFormat and truncate change cells in place and
 * finish with dropEmptyEnd, which keeps the last stored slot one that holds a text or a format,
 * while moveColumn and fromParts build a fresh block. letters() is found from the stored count, so
 * the letters are moved before that count changes.
 */
#include "platform/FlexRowCells.h"

#include "text/CharScan.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Each slot takes 8 bytes and each letter 2, so 3 cells with 10 letters need 44 bytes; a letter
// count past 32 bits fails as an allocation failure.
size_t bytesFor(size_t count, size_t letters)
{
    // A row's letters are counted in 32 bits (a text is shorter than 2^31).
    if (letters > std::numeric_limits<quint32>::max())
        qBadAlloc();
    return count * 8 + letters * sizeof(char16_t);
}

} // namespace

// Grows the block and never shrinks it, so callers must fetch cellSlots() and letters() again
// afterwards; for a need of 100 bytes the capacity becomes 141.
void FlexRowCells::reserve(size_t count, size_t letters)
{
    const size_t need = bytesFor(count, letters);
    if (m_block && m_block->capacity >= need)
        return;
    // A quarter more than asked: a row written cell by cell grows a few
    // times, and keeps little room it never uses.
    const size_t capacity = need + need / 4 + 16;
    void *grown = std::realloc(m_block, sizeof(Block) + capacity);
    if (!grown)
        qBadAlloc();
    if (!m_block)
        *static_cast<Block *>(grown) = Block{0, 0, 0};
    m_block = static_cast<Block *>(grown);
    m_block->capacity = capacity;
}

// Slots up to count, the new ones empty and plain.
void FlexRowCells::growTo(int count)
{
    const int had = this->count();
    const quint32 held = letterCount();
    reserve(size_t(count), held);
    // The letters move up past the new slots.
    std::memmove(cellSlots() + count, letters(), held * sizeof(char16_t));
    Slot *s = cellSlots();
    std::fill(s + had, s + count, Slot{held, 0});
    // Count grows only now, because letters() above still pointed past the old slots.
    m_block->count = quint32(count);
}

// The slots at the end that hold neither a text nor a format let go.
void FlexRowCells::dropEmptyEnd()
{
    int n = count();
    const Slot *s = cellSlots();
    // A slot is empty when it ends where the one before it ends: with ends 3,3,3 and no formats,
    // the last two slots go.
    while (n > 0 && s[n - 1].format == 0 && s[n - 1].end == (n > 1 ? s[n - 2].end : 0))
        --n;
    if (n == 0) {
        clear();
    } else if (n < count()) {
        // letters() still counts the old slots here, so the move comes before count is lowered.
        std::memmove(cellSlots() + n, letters(), m_block->letters * sizeof(char16_t));
        m_block->count = quint32(n);
    }
}

void FlexRowCells::setText(int col, QStringView text)
{
    const qsizetype n = text.size();
    // A cell past the slots is already empty, so an empty text changes nothing there.
    if (col >= count() && n == 0)
        return;
    // A text of this row's own (copied from another of its cells) is
    // copied out first: the letters move under it.
    if (m_block && text.utf16() >= letters() && text.utf16() < letters() + m_block->letters) {
        const QVarLengthArray<char16_t, 256> own(text.utf16(), text.utf16() + n);
        setText(col, QStringView(own.constData(), n));
        return;
    }
    if (col >= count())
        growTo(col + 1);
    // from..to holds the cell's present letters: cells "ab","cde" (ends 2,5) given "x" in cell 0
    // get delta -1, "cde" moves down to 1, and the ends become 1,4.
    const quint32 from = col > 0 ? cellSlots()[col - 1].end : 0, to = cellSlots()[col].end;
    const qsizetype delta = n - qsizetype(to - from);
    const quint32 held = m_block->letters;
    // The block may move, so slots and letters are fetched after this.
    if (delta > 0)
        reserve(m_block->count, held + size_t(delta));
    char16_t *l = letters();
    std::memmove(l + from + n, l + to, (held - to) * sizeof(char16_t));
    if (n > 0)
        std::memcpy(l + from, text.utf16(), size_t(n) * sizeof(char16_t));
    Slot *s = cellSlots();
    for (quint32 i = quint32(col); i < m_block->count; ++i)
        s[i].end = quint32(qsizetype(s[i].end) + delta);
    m_block->letters = quint32(qsizetype(held) + delta);
    // Emptying the last slot can leave empty slots before it, which dropEmptyEnd removes.
    if (n == 0 && col == count() - 1)
        dropEmptyEnd();
}

void FlexRowCells::setFormat(int col, quint32 format)
{
    if (col >= count()) {
        if (format == 0)
            return;
        growTo(col + 1);
    }
    cellSlots()[col].format = format;
    if (format == 0 && col == count() - 1)
        dropEmptyEnd();
}

void FlexRowCells::truncate(int cols)
{
    if (cols >= count())
        return;
    if (cols <= 0) {
        clear();
        return;
    }
    // The letters of the kept cells move down while letters() still counts the old slots; the kept
    // cells may then end in empty plain ones.
    const quint32 kept = cellSlots()[cols - 1].end;
    std::memmove(cellSlots() + cols, letters(), kept * sizeof(char16_t));
    m_block->count = quint32(cols);
    m_block->letters = kept;
    dropEmptyEnd();
}

void FlexRowCells::moveColumn(int from, int to)
{
    const int had = count();
    // When both positions are at or past the held cells, the moved cell and every cell it passes
    // are empty and plain.
    if (std::min(from, to) >= had)
        return; // only empty plain cells move
    const int n = std::max(had, std::max(from, to) + 1);
    QVarLengthArray<int, 32> order(n);
    // order[i] is the old column that lands at i: moving cell 0 to 2 over three cells gives 1,2,0.
    std::iota(order.begin(), order.end(), 0);
    if (from < to)
        std::rotate(order.begin() + from, order.begin() + from + 1, order.begin() + to + 1);
    else
        std::rotate(order.begin() + to, order.begin() + from, order.begin() + from + 1);
    FlexRowCells moved;
    moved.reserve(size_t(n), m_block->letters);
    moved.m_block->count = quint32(n);
    Slot *s = moved.cellSlots();
    char16_t *l = moved.letters();
    quint32 end = 0;
    for (int i = 0; i < n; ++i) {
        const QStringView t = text(order[i]);
        if (!t.isEmpty())
            std::memcpy(l + end, t.utf16(), size_t(t.size()) * sizeof(char16_t));
        end += quint32(t.size());
        s[i] = Slot{end, format(order[i])};
    }
    moved.m_block->letters = end;
    moved.dropEmptyEnd();
    // The old block is freed when moved is destroyed.
    std::swap(m_block, moved.m_block);
}

// Parts are taken from all the texts in turn, up to cols in all, and no cell after the last part
// with letters is stored: "a\t\tb\t" gives three cells and two letters.
FlexRowCells FlexRowCells::fromParts(std::span<const QStringView> texts, int cols)
{
    // The parts, and the letters of those up to the last that holds any.
    QVarLengthArray<QStringView, 32> parts;
    size_t letters = 0, kept = 0;
    int used = 0;
    for (const QStringView text : texts) {
        for (qsizetype start = 0; int(parts.size()) < cols;) {
            // A negative result is taken as no tab left, so the rest of the text becomes the last
            // part.
            const qsizetype tab = scanFor(text.utf16(), start, text.size(), u'\t');
            const QStringView part = text.sliced(start, (tab < 0 ? text.size() : tab) - start);
            parts.append(part);
            if (!part.isEmpty()) {
                letters += size_t(part.size());
                kept = letters;
                used = int(parts.size());
            }
            if (tab < 0)
                break;
            start = tab + 1;
        }
    }
    FlexRowCells row;
    // When no part has letters, or cols is zero or less, the row gets no block.
    if (used == 0)
        return row;
    row.reserve(size_t(used), kept);
    row.m_block->count = quint32(used);
    Slot *s = row.cellSlots();
    char16_t *l = row.letters();
    quint32 end = 0;
    for (int i = 0; i < used; ++i) {
        if (!parts[i].isEmpty())
            std::memcpy(l + end, parts[i].utf16(), size_t(parts[i].size()) * sizeof(char16_t));
        end += quint32(parts[i].size());
        s[i] = Slot{end, 0};
    }
    row.m_block->letters = end;
    return row;
}
