#pragma once

#include "mainwindow/ui/MainWindowLook.h"
#include "sheets/HeadingDrag.h"

#include <QObject>
#include <QString>

class FlexGrid;
class FlexGridView;
class PictureBox;
class QPoint;
class QSize;
class QWidget;
class frmMain;

// The main data grid: its model and view, link clicks and the link pointer,
// sorting by a double click, moving columns by dragging their headings,
// Ctrl+C and Ctrl+A; and the sheets the window fills into it.
class GridController : public QObject
{
public:
    GridController(frmMain &window, QWidget *pane);

    HeadingDrag Drag; // moving a column by its heading

    // The grid's model, which the sheets fill.
    FlexGrid *model() const { return FGModel; }
    // The size the grid shows (empty while it is hidden).
    QSize viewSize() const;
    // The grid's top in twips of the window.
    double topTwips() const;
    // The focus to the grid; the widget that took it.
    QWidget *takeFocus();
    // Where the grid's menu opens for its current cell.
    QPoint menuPoint() const;
    // The grid below the divider over it, at T twips of a working area
    // inner twips high.
    void followGridDivider(double T, double inner);
    // The line a dragged column would drop at, as high as the grid.
    void placeDropLine();

    // Connects the grid's events (again, without doubling them).
    void wireGridEvents();
    void FG_Click();
    void FG_MouseMove(int Button, int Shift, float X, float Y);
    void FG_DblClick();
    void FG_MouseDown(int Button, int Shift, float X, float Y);
    void FG_MouseUp(int Button, int Shift, float X, float Y);
    void FG_DragOver(float X, float Y);
    void FG_DragDrop(float X, float Y);
    void FG_KeyDown(int KeyCode, int Shift);
    void FG_SelectAll();
    void FG_Copy();

    // The sheets shown in the main grid.
    void FG_Current();
    void FG_Coverage();
    void FG_ABS();
    void FG_AIS();
    void FG_Portfolio_All();
    void FG_PortfolioLog();
    void Parse_US();
    void FG_EC();
    void Zoom_FG();
    void FG_IPO_Price();
    void FG_IPO_Gain();
    void FG_IPO_Loss();
    void Pares_BR(const QString &FileName, const QString &Caption);
    void FG_IPO_Last();
    void FG_IPO_News();
    void FG_IPO_With();
    void FG_WMarket();
    void FixLayOut();

private:
    frmMain &m_w;
    FlexGrid *FGModel = nullptr;
    FlexGridView *FG = nullptr;
    PictureBox *picSplit = nullptr; // the line a dragged column would drop at
};
