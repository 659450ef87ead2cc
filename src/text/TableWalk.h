#pragma once

#include <QStringView>
#include <QVarLengthArray>

#include <memory>

// The writings of a table's row and cell words that a walk reads as "tr"
// and "td". Lowering the table words inside a page's tags makes "TR" and
// "Tr" "tr", and "TD" and "Td" "td" (never "tR" or "tD"); some pages' clean-up
// makes "TH" and "Th" cells too. A walk that reads those writings where they
// stand reads a page as the lowered page reads.
enum class TableWords : quint8 {
    AsWritten, // "tr" and "td" only
    AnyCase,   // also "TR", "Tr", "TD" and "Td"
    AnyCaseWithHeadings, // also "TH" and "Th" as cells
    Headings,  // "tr" and "th": a row's heading cells, as written
    UpperCase, // "TR" and "TD" only
};

// One walk over a table's text that finds its rows and their cells and reads
// every cell's text, in one pass over the letters:
// - a row runs from a "<tr" up to the first "</tr>" after it; the next row
//   is looked for from there;
// - a cell runs from a "<td" inside a row up to the first "</td>" after it,
//   where that comes before the row's end;
// - a cell's text is what cellTextOf reads (text/CellText.h): the tags
//   dropped (the text up to the first ">" is its own tag's), a ">" outside
//   a tag dropped, "&amp;" read as "&", blanks trimmed at both ends;
// The words are read in the writings `words` names. A walk of one row's
// text (Scope::OneRow) finds the cells in all of it, as in a row, and gives
// them as its one row; given a cellLimit, that row ends at the end tag of
// its cellLimit-th cell, and the text after it is not read.
class TableWalk
{
public:
    enum class Scope : quint8 { Rows, OneRow };

    TableWalk(QStringView text, TableWords words, Scope scope = Scope::Rows, qsizetype cellLimit = -1);
    ~TableWalk();
    TableWalk(const TableWalk &) = delete;
    TableWalk &operator=(const TableWalk &) = delete;

    // Moves to the next row that has its end tag: true when there is one. A
    // row without its end tag ends the walk (unclosedRow() then says so).
    // A walk of one row's text gives that row once.
    bool nextRow();
    bool unclosedRow() const { return m_unclosedRow; }

    // The row found: from its "<tr" up to its "</tr>" (the whole text for
    // a walk of one row's text).
    QStringView rowHtml() const { return m_text.sliced(m_rowAt, m_rowEnd - m_rowAt); }
    // Its cells in order; unclosedCell() tells that a "<td" after the last
    // of them has no end tag before the row's (that one is not among them).
    qsizetype cellCount() const { return m_cells.size(); }
    bool unclosedCell() const { return m_unclosedCell; }
    // From the cell's "<td" up to its "</td>".
    QStringView cellHtml(qsizetype i) const { return m_text.sliced(m_cells[i].at, m_cells[i].length); }
    // The cell's text, as cellTextOf reads it (null when it is empty).
    QStringView cellText(qsizetype i) const
    {
        // Blanks trimmed at both ends.
        const QStringView text = untrimmedCellText(i);
        const char16_t *t = text.utf16();
        qsizetype from = 0, to = text.size();
        while (from < to && t[from] == u' ')
            ++from;
        while (to > from && t[to - 1] == u' ')
            --to;
        return from < to ? QStringView(t + from, to - from) : QStringView();
    }
    // The same with its blanks kept, as untrimmedCellText reads it.
    QStringView untrimmedCellText(qsizetype i) const
    {
        const Cell &cell = m_cells[i];
        if (!cell.textLength)
            return QStringView();
        return QStringView((cell.copied ? m_texts.get() : m_t) + cell.textAt, cell.textLength);
    }
    // The same as a string; null when it is empty, as cellTextOf gives it.
    QString cellString(qsizetype i) const;

private:
    // A cell's text stands in the page where it is one run of letters there
    // (most are), else it is copied run by run into the row's texts.
    struct Cell
    {
        qsizetype at, length;
        qsizetype textAt, textLength;
        bool copied;
    };
    enum class Word { Other, RowOpen, RowClose, CellOpen, CellClose };

    template <TableWords words>
    Word wordAt(const char16_t *t, qsizetype n, qsizetype i) const;
    template <TableWords words>
    bool walkRow();
    // Reads the cell's text from the tag at i on, up to the next "<"
    // (whose place it gives), or to the end (-1).
    qsizetype readCell(const char16_t *t, qsizetype n, qsizetype i, Cell &cell);
    void addRun(Cell &cell, qsizetype from, qsizetype to);
    void growText(qsizetype more);

    QStringView m_text;
    const char16_t *m_t;
    qsizetype m_n;
    TableWords m_words;
    Scope m_scope;
    qsizetype m_cellLimit; // -1: none
    qsizetype m_pos = 0; // where the next row is looked for
    qsizetype m_rowAt = 0, m_rowEnd = 0;
    bool m_unclosedRow = false, m_unclosedCell = false, m_ended = false;
    QVarLengthArray<Cell, 16> m_cells;
    // The row's copied cell texts, one after the other.
    std::unique_ptr<char16_t[]> m_texts;
    qsizetype m_textCapacity = 0, m_textLength = 0;
};

// Where the next cell's "<td" (in the writings `words` reads) stands in
// text at or after from; -1 when nowhere.
qsizetype findCellOpening(QStringView text, qsizetype from, TableWords words);
