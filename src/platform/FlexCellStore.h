#pragma once

#include <QAnyStringView>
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
// a cell, of one, two or four bytes as the row's largest needs). A record holds the cells up to the row's last with a text (or
// a format): the cells past it, and a row without a record, cost nothing.
// The record written last grows where it stands, as a fill writes a row
// cell after cell; another that changes is written anew at the end, and
// what it held is left as waste, until the grid copies its rows into a
// new store (wasteful()).
class FlexCellStore
{
public:
    // A cell's text where it stands, until the store next changes (an
    // empty text for an empty cell): Latin-1 or UTF-16.
    QAnyStringView text(FlexRowCells row, int col) const;
    quint32 format(FlexRowCells row, int col) const;
    void setText(FlexRowCells &row, int col, QStringView text);
    void setFormat(FlexRowCells &row, int col, quint32 format);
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
    bool wasteful() const;

private:
    // Records in buffers of 64 KB (a bigger one in one of its own), each
    // named by its buffer and its place there in units of 4 bytes.
    class Buffers
    {
    public:
        char *at(quint32 record) const;
        quint32 add(size_t bytes);
        // The record written last grown or shrunk where it stands (false
        // when its buffer has not the room).
        bool resize(quint32 record, size_t from, size_t to);
        void drop(quint32 record, size_t bytes);
        void clear();
        size_t live = 0, waste = 0;

    private:
        struct Buffer
        {
            std::unique_ptr<char[]> data;
            size_t size = 0, used = 0;
        };
        std::vector<Buffer> m_buffers;
        size_t m_current = SIZE_MAX; // the buffer small records go to
        quint32 m_last = 0;          // the record written last there
    };

    struct Letters;
    struct TextRecord;
    struct FormatRecord;
    quint32 addTexts(std::span<const Letters> texts);
    bool setInPlace(FlexRowCells &row, int col, QStringView text);
    quint32 addFormats(std::span<const quint32> formats);
    template <typename Record, typename Item>
    quint32 rewritten(Buffers &buffers, quint32 old, Record r, int col, Item item,
                      quint32 (FlexCellStore::*add)(std::span<const Item>));

    Buffers m_texts, m_formats;
};
