/*
 * Finds a table's rows and cells and reads each cell's text in one pass over the letters. nextRow
 * turns the walk's runtime TableWords into a compile-time one through withWords, so walkRow and
 * wordAt are built once per writing. walkRow jumps from "<" to "<", lets wordAt name each tag, and
 * passes every tag inside an open cell to readCell, whose runs of text go through addRun. A cell's
 * text stays a view of the page until a second run that does not follow it forces a copy into
 * m_texts; m_textLength is reset for each row, so a row's text views last only until the next
 * nextRow call.
 */
#include "text/TableWalk.h"

#include "text/CellText.h"

#include <algorithm>
#include <type_traits>

namespace {

template <TableWords words>
Q_ALWAYS_INLINE bool isRowWord(const char16_t *w)
{
    // UpperCase reads "TR" only; every other writing reads "tr", and only AnyCase and
    // AnyCaseWithHeadings add "TR" and "Tr". A lower first letter with an upper second ("tR") is
    // never a row.
    if constexpr (words == TableWords::UpperCase)
        return w[0] == u'T' && w[1] == u'R';
    if (w[0] == u't')
        return w[1] == u'r';
    if constexpr (words == TableWords::AnyCase || words == TableWords::AnyCaseWithHeadings)
        return w[0] == u'T' && (w[1] == u'R' || w[1] == u'r');
    return false;
}

template <TableWords words>
Q_ALWAYS_INLINE bool isCellWord(const char16_t *w)
{
    if constexpr (words == TableWords::UpperCase)
        return w[0] == u'T' && w[1] == u'D';
    // Headings reads "th" and not "td". AnyCaseWithHeadings takes "TH" and "Th" but not "th": a
    // lower "t" returns at the next test on its second letter alone.
    if constexpr (words == TableWords::Headings)
        return w[0] == u't' && w[1] == u'h';
    if (w[0] == u't')
        return w[1] == u'd';
    if constexpr (words == TableWords::AsWritten)
        return false;
    if (w[0] != u'T')
        return false;
    return w[1] == u'D' || w[1] == u'd' || (words == TableWords::AnyCaseWithHeadings && (w[1] == u'H' || w[1] == u'h'));
}

// The walk's steps for each writing of the table words, known to each
// walk's own copy of them.
template <typename F>
Q_ALWAYS_INLINE decltype(auto) withWords(TableWords words, F &&f)
{
    switch (words) {
    case TableWords::AsWritten:
        return f(std::integral_constant<TableWords, TableWords::AsWritten>());
    case TableWords::AnyCase:
        return f(std::integral_constant<TableWords, TableWords::AnyCase>());
    case TableWords::Headings:
        return f(std::integral_constant<TableWords, TableWords::Headings>());
    case TableWords::UpperCase:
        return f(std::integral_constant<TableWords, TableWords::UpperCase>());
    // Handled after the switch so that every path returns; any value outside the listed cases is
    // also walked as AnyCaseWithHeadings.
    case TableWords::AnyCaseWithHeadings:
        break;
    }
    return f(std::integral_constant<TableWords, TableWords::AnyCaseWithHeadings>());
}

} // namespace

TableWalk::TableWalk(QStringView text, TableWords words, Scope scope, qsizetype cellLimit)
    : m_text(text)
    , m_t(text.utf16())
    , m_n(text.size())
    , m_words(words)
    , m_scope(scope)
    , m_cellLimit(cellLimit)
{
}

TableWalk::~TableWalk() = default;

template <TableWords words>
Q_ALWAYS_INLINE TableWalk::Word TableWalk::wordAt(const char16_t *t, qsizetype n, qsizetype i) const
{
    const char16_t *w = t + i + 1;
    // An end tag needs four letters after the "<", as "/td>", and the fourth must be ">": "</td >"
    // is Other. An opening needs only its two letters, and what follows them is not read.
    const qsizetype left = n - i - 1; // the letters after the "<"
    if (left >= 4 && w[0] == u'/') {
        if (w[3] != u'>')
            return Word::Other;
        if (isCellWord<words>(w + 1))
            return Word::CellClose;
        // Row words are read only in Scope::Rows; in a walk of one row's text "<tr" and "</tr>"
        // are Other.
        if (m_scope == Scope::Rows && isRowWord<words>(w + 1))
            return Word::RowClose;
        return Word::Other;
    }
    if (left >= 2) {
        if (isCellWord<words>(w))
            return Word::CellOpen;
        if (m_scope == Scope::Rows && isRowWord<words>(w))
            return Word::RowOpen;
    }
    return Word::Other;
}

void TableWalk::growText(qsizetype more)
{
    // At least 256 letters, at least double the last capacity, and at least enough for `more`:
    // with capacity 256, 250 used and more = 300, the new capacity is max(256, 512, 550) = 550.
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
    // An uncopied cell's text is a position and a length in the page. A run that starts where that
    // text ends only lengthens it.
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
        // The text so far is moved into m_texts; room for it was made just above, and room for the
        // new run is checked again below.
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
    // Reading starts just after the "<" at i; the returned place is the next "<" to look at, or -1
    // at the text's end.
    return cellTextStep<true>(t, i + 1, n, [&](qsizetype from, qsizetype to) { addRun(cell, from, to); });
}

bool TableWalk::nextRow()
{
    return withWords(m_words, [this](auto words) { return walkRow<decltype(words)::value>(); });
}

template <TableWords words>
bool TableWalk::walkRow()
{
    // Cleared before the end test, so a walk that has ended reports no cells and no unclosed cell.
    m_cells.clear();
    m_unclosedCell = false;
    if (m_ended)
        return false;
    const char16_t *t = m_t;
    const qsizetype n = m_n;
    qsizetype i = 0;
    if (m_scope == Scope::Rows) {
        for (i = scanForAny<u'<'>(t, m_pos, n); i >= 0 && wordAt<words>(t, n, i) != Word::RowOpen;
             i = scanForAny<u'<'>(t, i + 1, n)) {
        }
        if (i < 0) {
            m_ended = true;
            return false;
        }
    }
    m_rowAt = i;
    // The last row's copied texts are written over from here on.
    m_textLength = 0;
    // at = -1 means no cell is open.
    Cell cell{-1, 0, 0, 0, false}; // the open cell, if cell.at >= 0
    for (i = scanForAny<u'<'>(t, m_scope == Scope::Rows ? i + 1 : 0, n);;) {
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
        // A row's end closes it even with a cell still open: that cell is dropped and only
        // flagged.
        if (word == Word::RowClose) {
            m_rowEnd = i;
            m_pos = i;
            m_unclosedCell = cell.at >= 0;
            return true;
        }
        // An end tag with no open cell reaches the test below and is skipped.
        if (cell.at >= 0 && word == Word::CellClose) {
            cell.length = i - cell.at;
            m_cells.append(cell);
            cell = Cell{-1, 0, 0, 0, false};
            // With no limit m_cellLimit is -1, which a count of at least one never equals.
            if (m_cells.size() == m_cellLimit) {
                // The cells asked for are read: the row ends at the last one's end.
                m_ended = true;
                m_rowEnd = i;
                return true;
            }
            // The next tag mostly follows at once.
            i = i + 5 < n && t[i + 5] == u'<' ? i + 5 : scanForAny<u'<'>(t, i + 1, n);
            continue;
        }
        // A cell opening inside an open cell starts no new cell; it is read as a tag inside the
        // first.
        if (cell.at < 0) {
            if (word != Word::CellOpen) {
                i = scanForAny<u'<'>(t, i + 1, n);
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
    return withWords(words, [&](auto w) -> qsizetype {
        // i + 3 <= n keeps the "<" and the two letters isCellWord reads inside the text.
        for (qsizetype i = scanForAny<u'<'>(t, from, n); i >= 0 && i + 3 <= n; i = scanForAny<u'<'>(t, i + 1, n))
            if (isCellWord<decltype(w)::value>(t + i + 1))
                return i;
        return -1;
    });
}
