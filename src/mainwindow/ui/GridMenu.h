#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QPoint;

// The main grid's popup menu: items 0 to 9, separators included, offered
// by the sheet shown (copy, select all, the striped price sheet, removing a
// stock from the set, selling, editing or removing a trade). The right
// button first makes the row under the pointer current, and every command
// works on that row's record; the Menu key and Shift+F10 open it for the
// current row.
class GridMenu : public QObject
{
public:
    explicit GridMenu(frmMain &window);

    // The row the right button was pressed on, its cells as they were then
    // and the record it carries (-1, none and -1 off the data rows): the
    // menu's commands act on that record.
    int GridMenuRow = -1;
    QStringList GridMenuCells;
    qint64 GridMenuRecord = -1;

    void createGridMenu();
    void pointGridMenuAt(int row, int col);
    // The menu the sheet shown offers, opened at a screen point.
    void showGridMenu(const QPoint &at);
    // The Menu key or Shift+F10 in the grid: the menu for the current row,
    // opened at its current cell.
    void FG_MenuKey();
    void mnuEdit_Click(int Index);
    void deleteShareRow();
    void sellHoldingRow();
    void editTransactionRow();
    void deleteTransactionRow();

private:
    frmMain &m_w;
    Unseen<QMenu *> mnuEdits;
    Unseen<QList<QAction *>> mnuEdit;
};
