#pragma once

#include <QList>
#include <QObject>

#include <array>
#include <functional>

class ClickLabel;
class FlexGrid;
class QLabel;
class TreeView;

// The views of the chosen stock. Each draws what it shows from the
// selection and the set's owner alone, when their signals say so: nothing
// else selects a tree node, a symbol row or a row of the price sheet.

// The tree's highlight: the chosen stock's node. A page of that stock the
// user chose in its branch stays highlighted; with no stock chosen no
// stock's node is. A tree built again highlights the chosen stock.
class TreeHighlight : public QObject
{
public:
    explicit TreeHighlight(TreeView *tree);
    void follow();

private:
    TreeView *m_tree;
};

// The symbol column's look: the row of the chosen record bold blue, every
// other row plain black.
class SymbolRowsLook : public QObject
{
public:
    // rows and the record each shows (-1 none), as the column keeps them.
    SymbolRowsLook(const QList<ClickLabel *> &rows, const std::array<short, 7> &records, QObject *parent);
    void follow();
    static void look(QLabel *row, bool chosen);

private:
    const QList<ClickLabel *> &m_rows;
    const std::array<short, 7> &m_records;
};

// The ticker's selected-stock items: redrawn for each stock chosen (its
// headlines or its prices, as the ticker menu has it), emptied when no
// stock is chosen.
class ChosenStockTicker : public QObject
{
public:
    ChosenStockTicker(std::function<void()> show, std::function<void()> empty, QObject *parent);
    void follow();

private:
    std::function<void()> m_show;
    std::function<void()> m_empty;
};

// The sheet on screen: a stock's own sheet is drawn again for the stock
// chosen, the price sheet selects its row (also when it is drawn again
// from the records, scrolling to it unless a quote's row is being shown);
// with no stock chosen a stock's sheet gives way to the price sheet.
class ChosenStockSheet : public QObject
{
public:
    ChosenStockSheet(FlexGrid *grid, QObject *parent);
    void follow(bool showSheet);

private:
    FlexGrid *m_grid;
};

// The four together, as the main window keeps them.
struct ChosenStockViews
{
    TreeHighlight *tree = nullptr;
    SymbolRowsLook *rows = nullptr;
    ChosenStockTicker *ticker = nullptr;
    ChosenStockSheet *sheet = nullptr;

    // Everything shown again for the stock chosen (the same one again).
    void showAgain(bool withSheet) const;
};
