#pragma once

#include <QStringView>
#include <QtGlobal>

#include <cstdlib>
#include <span>
#include <utility>

// The texts and format indexes of one grid row's cells, kept in one block:
// a slot for each cell (where its text ends among the row's letters, and
// its format), then the letters of every text end to end. The cells past
// the last slot are empty and plain, so a row holds slots only up to its
// last cell with a text or a format, and a row of empty plain cells holds
// no block at all.
class FlexRowCells
{
public:
    FlexRowCells() noexcept = default;
    FlexRowCells(FlexRowCells &&other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    FlexRowCells &operator=(FlexRowCells &&other) noexcept
    {
        if (this != &other) {
            clear();
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    FlexRowCells(const FlexRowCells &) = delete;
    FlexRowCells &operator=(const FlexRowCells &) = delete;
    ~FlexRowCells() { clear(); }

    // The cells held; every one after them is empty and plain.
    int count() const { return m_block ? int(m_block->count) : 0; }
    // A cell's text, where it stands until the row next changes (an empty
    // view for an empty cell).
    QStringView text(int col) const
    {
        if (col >= count())
            return {};
        const Slot *s = cellSlots();
        const quint32 from = col > 0 ? s[col - 1].end : 0;
        return from == s[col].end ? QStringView() : QStringView(letters() + from, s[col].end - from);
    }
    quint32 format(int col) const { return col < count() ? cellSlots()[col].format : 0; }

    void setText(int col, QStringView text);
    void setFormat(int col, quint32 format);
    // Every cell empty and plain.
    void clear() noexcept
    {
        std::free(m_block);
        m_block = nullptr;
    }
    // The cells from cols on empty and plain.
    void truncate(int cols);
    // The cell at from moved to to, the cells between shifting over.
    void moveColumn(int from, int to);
    // A row of plain cells: each text split at its tabs, a cell for each
    // part, the parts past the first cols dropped.
    static FlexRowCells fromParts(std::span<const QStringView> texts, int cols);

private:
    struct Slot
    {
        quint32 end; // in the row's letters
        quint32 format;
    };
    struct Block
    {
        quint32 count;
        quint32 letters;
        size_t capacity; // bytes for slots and letters
    };

    Slot *cellSlots() const { return reinterpret_cast<Slot *>(m_block + 1); }
    char16_t *letters() const { return reinterpret_cast<char16_t *>(cellSlots() + m_block->count); }
    quint32 letterCount() const { return m_block ? m_block->letters : 0; }
    // Room for count slots and letters letters.
    void reserve(size_t count, size_t letters);
    void growTo(int count);
    void dropEmptyEnd();

    Block *m_block = nullptr;
};
