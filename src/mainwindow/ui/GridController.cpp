// The main grid's events: link clicks and the link pointer, sorting by a
// double click, moving columns by dragging their headings, Ctrl+C and
// Ctrl+A; and the sheets the window shows in it.
#include "mainwindow/ui/GridController.h"

#include "mainwindow/ui/frmMain.h"

#include "platform/Dialogs.h"

#include "core/SharedState.h"
#include "navigation/ZoomDispatch.h"
#include "portfolio/PortfolioSheets.h"
#include "sheets/ColLayout.h"
#include "sheets/GridLinks.h"
#include "sheets/GridSort.h"
#include "sheets/HeadingDrag.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/PriceSheet.h"
#include "sheets/market/UsIndices.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/Statements.h"
#include "platform/FlexGrid.h"
#include "platform/FontWarmup.h"
#include "platform/ScreenPointer.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {
// The drop line stands this many twips right of the left edge of the column under the pointer,
// both on the press and during a drag over.
constexpr int SplitOffset = 100; // twips right of the column's left edge
} // namespace

GridController::GridController(frmMain &window, QWidget *pane) : m_w(window)
{
    // The model is parented to the window and the view to the pane. The view is placed at left 0,
    // top 3130, 7815 wide and 2035 high in twips, converted with the window's scale.
    FGModel = new FlexGrid(&m_w);
    FG = new FlexGridView(FGModel, pane);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setColumnsFollowWidth(true);
    FG->setCellsFitTexts(true);
    placeInTwips(&m_w, FG, 0, 3130, 7815, 2035);
    // The sheets' bold titles and headings: loaded once the window shows.
    warmFontsAfterFirstPaint(FG->viewport(), [fg = QPointer<FlexGridView>(FG)] {
        QList<QFont> fonts;
        if (fg) {
            QFont bold = fg->font();
            bold.setBold(true);
            fonts << fg->font() << bold;
        }
        return fonts;
    });

    // A grey strip 30 twips wide, with the grid's top and height, that stays hidden until a
    // heading is dragged.
    picSplit = new PictureBox(pane);
    picSplit->setObjectName(QStringLiteral("picSplit"));
    picSplit->setBackColor(QColor(0x80, 0x80, 0x80));
    picSplit->setVisible(false);
    placeInTwips(&m_w, picSplit, 0, 3130, 30, 2035);
}

QSize GridController::viewSize() const
{
    // An empty size while the grid is hidden lets callers tell it apart from a shown grid.
    return FG->isVisible() ? FG->size() : QSize();
}

double GridController::topTwips() const
{
    return twipsOf(&m_w, FG->y(), true);
}

QWidget *GridController::takeFocus()
{
    FG->setFocus();
    return FG;
}

QPoint GridController::menuPoint() const
{
    return FG->menuPoint();
}

void GridController::followGridDivider(double T, double inner)
{
    // The top sits 250 twips below T and the height is inner less T+500. For example, T 3000 in
    // 8000 gives top 3250 and height 4500, ending 250 above the bottom. Left and width are kept.
    FG->setGeometry(FG->x(), pixelsOf(&m_w, T + 250, true), FG->width(), pixelsOf(&m_w, inner - (T + 500), true));
}

void GridController::placeDropLine()
{
    // Keeps the line's x and width and copies the grid's top and height, so the grid must be
    // placed first.
    picSplit->setGeometry(picSplit->x(), FG->y(), picSplit->width(), FG->height());
}

void GridController::wireGridEvents()
{
    // UniqueConnection lets this run again without a handler firing twice; DragOver goes through a
    // lambda that drops its third argument.
    connect(FG, &FlexGridView::Click, this, &GridController::FG_Click, Qt::UniqueConnection);
    connect(FG, &FlexGridView::MouseMove, this, &GridController::FG_MouseMove, Qt::UniqueConnection);
    connect(FG, &FlexGridView::DblClick, this, &GridController::FG_DblClick, Qt::UniqueConnection);
    connect(FG, &FlexGridView::MouseDown, this, &GridController::FG_MouseDown, Qt::UniqueConnection);
    connect(FG, &FlexGridView::MouseUp, this, &GridController::FG_MouseUp, Qt::UniqueConnection);
    connect(FG, &FlexGridView::DragOver, this, [this](float X, float Y, int) { FG_DragOver(X, Y); });
    connect(FG, &FlexGridView::DragDrop, this, &GridController::FG_DragDrop, Qt::UniqueConnection);
    connect(FG, &FlexGridView::KeyDown, this, &GridController::FG_KeyDown, Qt::UniqueConnection);
    connect(FG, &FlexGridView::MenuKey, &m_w.gridMenu(), &GridMenu::FG_MenuKey, Qt::UniqueConnection);
}

void GridController::FG_Click()
{
    HourglassPointer hourglass;
    clickGridLink(CurType, *FGModel);
}

void GridController::FG_MouseMove(int Button, int, float X, float Y)
{
    // Any move over the grid stops the symbol column's scrolling.
    m_w.symbols().stopScrolling();
    // Pointer 99 over a link column of the sheet shown and 0 elsewhere.
    FGModel->setMousePointer(isLinkPointerColumn(CurType, FGModel->MouseCol()) ? 99 : 0);
    // The view's drag starts only when Drag.move reports that a heading press has become a drag,
    // which then brings DragOver and DragDrop.
    if (Drag.move(*FGModel, Button, X, Y))
        FG->Drag(1);
}

void GridController::FG_DblClick()
{
    // The holdings sheet is not sorted: its rows belong to their total lines.
    DoubleClickSort(CurType, *FGModel);
}

void GridController::FG_MouseDown(int Button, int Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    // The right button never starts a drag. The row and column under the pointer become the menu's
    // target before it opens at the cursor.
    if (Button == VbMouse::Right) {
        m_w.gridMenu().pointGridMenuAt(FGModel->MouseRow(), FGModel->MouseCol());
        m_w.gridMenu().showGridMenu(QCursor::pos());
        return;
    }
    // When Drag.press takes a heading press, the still hidden line moves to that column straight
    // away.
    if (Drag.press(*FGModel, X, Y))
        picSplit->move(pixelsOf(&m_w, FGModel->ColPos(FGModel->MouseCol()) + SplitOffset), picSplit->y());
}

void GridController::FG_MouseUp(int, int, float, float)
{
    // Ends any drag and hides the line, also when no drop came.
    Drag.release();
    picSplit->setVisible(false);
}

void GridController::FG_DragOver(float, float)
{
    // Raised so the line shows above the grid.
    picSplit->setVisible(true);
    picSplit->raise();
    picSplit->move(pixelsOf(&m_w, FGModel->ColPos(FGModel->MouseCol()) + SplitOffset), picSplit->y());
}

void GridController::FG_DragDrop(float, float)
{
    picSplit->setVisible(false);
    // When Drag.drop reports no move, there is nothing to record or save.
    if (!Drag.drop(*FGModel))
        return;
    // The new order is recorded first and then written out; on a failed write, why carries the
    // reason into the message.
    RecordLayout(*FGModel);
    // The columns stay as dragged for this run; the user hears that the
    // order could not be kept for the next start.
    if (QString why; !SaveLayout(&why))
        MsgBox(QStringLiteral("The order of the columns could not be saved to\r\n") + why
                   + QStringLiteral(".\r\n\r\nThe columns stay as they are while Brindlewick runs. Make room on the disk "
                                    "and move a column again to keep the order."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Column order not saved"));
}

void GridController::FG_KeyDown(int KeyCode, int Shift)
{
    // Shift bit 2 is Ctrl; without it the keys do nothing here. Key codes 67 and 65 are C and A.
    if (!(Shift & 2))
        return;
    if (KeyCode == 67) // C
        FG_Copy();
    else if (KeyCode == 65) // A
        FG_SelectAll();
}

void GridController::FG_SelectAll()
{
    FGModel->selectAllCells();
}

void GridController::FG_Copy()
{
    // Replaces the clipboard's text with the model's copy text.
    QGuiApplication::clipboard()->setText(FGModel->copyText());
}

// The sheets of the main grid: each filled by the part of the program that
// owns it.
void GridController::FG_Current() { ::FG_Current(FillTarget::MainGrid); }
// Each passes MainGrid so the sheet's owner fills this grid; Parse_US, FG_EC and Pares_BR take no
// target.
void GridController::FG_Coverage() { ::FG_Coverage(FillTarget::MainGrid); }
void GridController::FG_ABS() { ::FG_ABS(FillTarget::MainGrid); }
void GridController::FG_AIS() { ::FG_AIS(FillTarget::MainGrid); }
void GridController::FG_Portfolio_All() { ::FG_Portfolio_All(FillTarget::MainGrid); }
void GridController::FG_PortfolioLog() { ::FG_PortfolioLog(FillTarget::MainGrid); }
void GridController::Parse_US() { ::Parse_US(); }
void GridController::FG_EC() { ::FG_EC(); }
// Zooms the sheet named by CurType.
void GridController::Zoom_FG() { ZoomSheet(CurType); }
void GridController::FG_IPO_Price() { ::FG_IPO_Price(FillTarget::MainGrid); }
void GridController::FG_IPO_Gain() { ::FG_IPO_Gain(FillTarget::MainGrid); }
void GridController::FG_IPO_Loss() { ::FG_IPO_Loss(FillTarget::MainGrid); }
void GridController::Pares_BR(const QString &FileName, const QString &Caption) { ::Pares_BR(FileName, Caption); }
void GridController::FG_IPO_Last() { ::FG_IPO_Last(FillTarget::MainGrid); }
void GridController::FG_IPO_News() { ::FG_IPO_News(FillTarget::MainGrid); }
void GridController::FG_IPO_With() { ::FG_IPO_With(FillTarget::MainGrid); }
void GridController::FG_WMarket() { ::FG_WMarket(FillTarget::MainGrid); }
void GridController::FixLayOut() { ::FixLayOut(*FGModel); }
