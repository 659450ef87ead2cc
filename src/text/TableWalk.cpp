#include "text/TableWalk.h"

#include "text/CharScan.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

Q_ALWAYS_INLINE bool isRowWord(const char16_t *w, TableWords words)
{
    if (w[0] == u't')
        return w[1] == u'r';
    return words != TableWords::AsWritten && w[0] == u'T' && (w[1] == u'R' || w[1] == u'r');
}

Q_ALWAYS_INLINE bool isCellWord(const char16_t *w, TableWords words)
{
    if (w[0] == u't')
        return w[1] == u'd';
    if (words == TableWords::AsWritten || w[0] != u'T')
        return false;
    return w[1] == u'D' || w[1] == u'd' || (words == TableWords::AnyCaseWithHeadings && (w[1] == u'H' || w[1] == u'h'));
}

// Where the first of the letters a, b (and c) stands in t[from, n); -1 when
// nowhere. Eight letters are looked at a time from the first: the next tag
// or mark is mostly more than a few letters on.
template <char16_t a, char16_t b = a, char16_t c = a>
Q_ALWAYS_INLINE qsizetype nextOf(const char16_t *t, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        __m128i hits = _mm_cmpeq_epi16(letters, _mm_set1_epi16(short(a)));
        if constexpr (b != a)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(letters, _mm_set1_epi16(short(b))));
        if constexpr (c != a)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(letters, _mm_set1_epi16(short(c))));
        if (const int found = _mm_movemask_epi8(hits))
            return i + (__builtin_ctz(unsigned(found)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (t[i] == a || t[i] == b || t[i] == c)
            return i;
    return -1;
}

} // namespace

TableWalk::TableWalk(QStringView text, TableWords words, Scope scope)
    : m_text(text)
    , m_t(text.utf16())
    , m_n(text.size())
    , m_words(words)
    , m_scope(scope)
{
}

TableWalk::~TableWalk() = default;

template <TableWords words>
Q_ALWAYS_INLINE TableWalk::Word TableWalk::wordAt(const char16_t *t, qsizetype n, qsizetype i) const
{
    const char16_t *w = t + i + 1;
    const qsizetype left = n - i - 1; // the letters after the "<"
    if (left >= 4 && w[0] == u'/') {
        if (w[3] != u'>')
            return Word::Other;
        if (isCellWord(w + 1, words))
            return Word::CellClose;
        if (m_scope == Scope::Rows && isRowWord(w + 1, words))
            return Word::RowClose;
        return Word::Other;
    }
    if (left >= 2) {
        if (isCellWord(w, words))
            return Word::CellOpen;
        if (m_scope == Scope::Rows && isRowWord(w, words))
            return Word::RowOpen;
    }
    return Word::Other;
}

void TableWalk::growText(qsizetype more)
{
    const qsizetype capacity = std::max<qsizetype>({256, m_textCapacity * 2, m_textLength + more});
    std::unique_ptr<char16_t[]> texts(new char16_t[size_t(capacity)]);
    std::copy(m_texts.get(), m_texts.get() + m_textLength, texts.get());
    m_texts = std::move(texts);
    m_textCapacity = capacity;
}

// The letters t[from, to) added to the cell's text: where they follow its
// text in the page, or are its first, it stays a part of the page.
Q_ALWAYS_INLINE void TableWalk::addRun(Cell &cell, qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    if (!cell.copied) {
        if (!cell.textLength) {
            cell.textAt = from;
            cell.textLength = to - from;
            return;
        }
        if (cell.textAt + cell.textLength == from) {
            cell.textLength += to - from;
            return;
        }
        // A second run: the first one copied, then the text goes on there.
        if (m_textLength + cell.textLength > m_textCapacity)
            growText(cell.textLength);
        std::copy(m_t + cell.textAt, m_t + cell.textAt + cell.textLength, m_texts.get() + m_textLength);
        cell.textAt = m_textLength;
        m_textLength += cell.textLength;
        cell.copied = true;
    }
    if (m_textLength + (to - from) > m_textCapacity)
        growText(to - from);
    std::copy(m_t + from, m_t + to, m_texts.get() + m_textLength);
    m_textLength += to - from;
    cell.textLength += to - from;
}

Q_ALWAYS_INLINE qsizetype TableWalk::readCell(const char16_t *t, qsizetype n, qsizetype i, Cell &cell)
{
    qsizetype j = i + 1;
    for (;;) {
        // Nothing in a tag is kept; a "<" in it is looked at by the walk.
        j = nextOf<u'<', u'>'>(t, j, n);
        if (j < 0 || t[j] == u'<')
            return j;
        // The letters up to the next "<", ">" or "&".
        for (;;) {
            const qsizetype mark = nextOf<u'<', u'>', u'&'>(t, ++j, n);
            addRun(cell, j, mark < 0 ? n : mark);
            if (mark < 0 || t[mark] == u'<')
                return mark;
            j = mark;
            if (t[mark] == u'&') {
                // "&amp;" read as "&", any other "&" kept.
                addRun(cell, mark, mark + 1);
                if (n - mark >= 5 && t[mark + 1] == u'a' && t[mark + 2] == u'm' && t[mark + 3] == u'p'
                    && t[mark + 4] == u';')
                    j += 4;
            }
            // A ">" outside a tag is dropped.
        }
    }
}

bool TableWalk::nextRow()
{
    // The words' writings are known to each walk's own copy of the steps.
    switch (m_words) {
    case TableWords::AsWritten:
        return walkRow<TableWords::AsWritten>();
    case TableWords::AnyCase:
        return walkRow<TableWords::AnyCase>();
    case TableWords::AnyCaseWithHeadings:
        break;
    }
    return walkRow<TableWords::AnyCaseWithHeadings>();
}

template <TableWords words>
bool TableWalk::walkRow()
{
    m_cells.clear();
    m_unclosedCell = false;
    if (m_ended)
        return false;
    const char16_t *t = m_t;
    const qsizetype n = m_n;
    qsizetype i = 0;
    if (m_scope == Scope::Rows) {
        for (i = nextOf<u'<'>(t, m_pos, n); i >= 0 && wordAt<words>(t, n, i) != Word::RowOpen; i = nextOf<u'<'>(t, i + 1, n)) {
        }
        if (i < 0) {
            m_ended = true;
            return false;
        }
    }
    m_rowAt = i;
    m_textLength = 0;
    Cell cell{-1, 0, 0, 0, false}; // the open cell, if cell.at >= 0
    for (i = nextOf<u'<'>(t, m_scope == Scope::Rows ? i + 1 : 0, n);;) {
        if (i < 0) {
            // The text ends: a row's walk ends without its end tag; one row's
            // text ends its row.
            m_ended = true;
            if (m_scope == Scope::Rows) {
                m_unclosedRow = true;
                m_cells.clear();
                return false;
            }
            m_rowEnd = n;
            m_unclosedCell = cell.at >= 0;
            return true;
        }
        const Word word = wordAt<words>(t, n, i);
        if (word == Word::RowClose) {
            m_rowEnd = i;
            m_pos = i;
            m_unclosedCell = cell.at >= 0;
            return true;
        }
        if (cell.at >= 0 && word == Word::CellClose) {
            // Blanks trimmed at both ends.
            const char16_t *text = (cell.copied ? m_texts.get() : t) + cell.textAt;
            qsizetype from = 0, to = cell.textLength;
            while (from < to && text[from] == u' ')
                ++from;
            while (to > from && text[to - 1] == u' ')
                --to;
            cell.length = i - cell.at;
            cell.textAt += from;
            cell.textLength = to - from;
            m_cells.append(cell);
            cell = Cell{-1, 0, 0, 0, false};
            // The next tag mostly follows at once.
            i = i + 5 < n && t[i + 5] == u'<' ? i + 5 : nextOf<u'<'>(t, i + 1, n);
            continue;
        }
        if (cell.at < 0) {
            if (word != Word::CellOpen) {
                i = nextOf<u'<'>(t, i + 1, n);
                continue;
            }
            cell.at = i;
        }
        // The cell's own tag, or a tag inside it, and the text after it.
        i = readCell(t, n, i, cell);
    }
}

QString TableWalk::cellString(qsizetype i) const
{
    const QStringView text = cellText(i);
    return text.isEmpty() ? QString() : text.toString();
}

qsizetype findCellOpening(QStringView text, qsizetype from, TableWords words)
{
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = nextOf<u'<'>(t, from, n); i >= 0 && i + 3 <= n; i = nextOf<u'<'>(t, i + 1, n))
        if (isCellWord(t + i + 1, words))
            return i;
    return -1;
}
