// The grid's sort and the moving of a column: the keys a row is sorted by,
// a number where its text reads as one, and the order they give.
#include "platform/FlexGrid.h"

#include <algorithm>
#include <vector>

namespace {
// Keys of one row for the sort: a number, or a text.
struct SortKey
{
    bool isNumber = false;
    double number = 0;
    QString text;
};

// Numbers sort before texts, numbers by value and texts without regard to case, so "9" comes
// before "10" and both come before "abc".
int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.isNumber && b.isNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.isNumber != b.isNumber)
        return a.isNumber ? -1 : 1;
    return QString::compare(a.text, b.text, Qt::CaseInsensitive);
}

} // namespace

bool flexGridNumber(QStringView text, double *value)
{
    const QStringView t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto digitAt = [&t, n](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    QString plain;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        plain += t[i++];
    if (i < n && t[i] == QLatin1Char('$'))
        ++i;
    bool digits = false;
    // A comma is skipped only between two digits; "1,,2" stops at the first comma and then fails
    // the end check.
    while (i < n) {
        if (digitAt(i)) {
            plain += t[i++];
            digits = true;
        } else if (t[i] == QLatin1Char(',') && digits && digitAt(i + 1)) {
            ++i; // thousands separator
        } else {
            break;
        }
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        plain += t[i++];
        while (digitAt(i)) {
            plain += t[i++];
            digits = true;
        }
    }
    // A fraction may supply the only digits (".5"), but a sign or a dollar sign alone is not a
    // number.
    if (!digits)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += t[i++];
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain += t[i++];
        if (!digitAt(i))
            return false;
        while (digitAt(i))
            plain += t[i++];
    }
    if (i < n && t[i] == QLatin1Char('%'))
        ++i;
    if (i != n)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

// Setting 1 sorts ascending and 2 descending, with the selected columns from left to right as
// keys; 0 succeeds and does nothing. A one-row selection sorts every row below the fixed ones. The
// sort is stable and descending only flips the comparison, so equal rows keep their order either
// way: "9","10","abc" sorted descending gives "abc","10","9".
bool FlexGrid::setSort(int setting)
{
    if (setting == 0)
        return true;
    if (setting != 1 && setting != 2)
        return false;
    if (!isCell(m_row, m_col) || !isCell(m_rowSel, m_colSel))
        return false;
    int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    if (r0 == r1) {
        r0 = m_fixedRows;
        r1 = Rows() - 1;
    }
    // Fewer than two rows leave nothing to reorder.
    if (r1 - r0 < 1)
        return true;
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);

    struct Entry
    {
        std::vector<SortKey> keys;
        RowStore row;
        qint64 data;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(r1 - r0 + 1));
    for (int r = r0; r <= r1; ++r) {
        Entry e;
        for (int c = c0; c <= c1; ++c) {
            SortKey k;
            k.text = cellText(r, c).toString();
            k.isNumber = flexGridNumber(k.text, &k.number);
            e.keys.push_back(std::move(k));
        }
        // Each row's store and data travel with its keys, so they are never split apart.
        e.row = m_rows[size_t(r)];
        e.data = RowData(r);
        entries.push_back(std::move(e));
    }
    const bool descending = setting == 2;
    std::stable_sort(entries.begin(), entries.end(), [descending](const Entry &a, const Entry &b) {
        for (size_t i = 0; i < a.keys.size(); ++i) {
            const int cmp = compareKeys(a.keys[i], b.keys[i]);
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    for (int r = r0; r <= r1; ++r) {
        m_rows[size_t(r)] = entries[size_t(r - r0)].row;
        // Row data is written back only when rows carry any.
        if (!m_rowData.empty())
            m_rowData[size_t(r)] = entries[size_t(r - r0)].data;
    }
    notifyReshape();
    return true;
}

bool FlexGrid::setColPosition(int col, int position)
{
    if (col < 0 || col >= Cols() || position < 0 || position >= Cols())
        return false;
    if (col == position)
        return true;
    // Moving column 1 to position 3 turns a,b,c,d into a,c,d,b; moving 3 to 1 gives a,d,b,c.
    auto move = [col, position](auto &items) {
        if (col < position)
            std::rotate(items.begin() + col, items.begin() + col + 1, items.begin() + position + 1);
        else
            std::rotate(items.begin() + position, items.begin() + col, items.begin() + col + 1);
    };
    copyCells(INT_MAX, col, position);
    move(m_columns);
    notifyReshape();
    return true;
}
