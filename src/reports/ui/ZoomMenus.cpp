// The zoom window's label buttons and their Edit and Export menus. The
// menus act on the window's own sheet and the symbol it was made for,
// whatever the main window shows meanwhile.
#include "reports/ui/Zoom.h"

#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "reports/ui/ReportCommands.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

#include <utility>

// std::exchange returns the old flag and sets it to true in one step, so the menus are built on
// the first call only and every later call returns at once.
void Zoom::makeUnseenParts()
{
    if (std::exchange(m_menusMade, true))
        return;
    createMenus();
}

void Zoom::createMenus()
{
    // Position i in each menu is the index the click handlers get. In the Edit menu, 0 is Select
    // All, 1 is the separator and 2 is Copy; mnuEdit_Click relies on these positions.
    mnuEdits = new QMenu(QStringLiteral("Edit"), this);
    const char *const edits[] = {"Select All", "-", "Copy"};
    const char *const keys[] = {"Ctrl+A", "", "Ctrl+C"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = i == 1 ? mnuEdits->addSeparator() : mnuEdits->addAction(QString::fromLatin1(edits[i]));
        // The separator's key text is empty, so it is given no shortcut.
        if (i != 1)
            a->setShortcut(QKeySequence(QString::fromLatin1(keys[i])));
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuEdit_Click(i); });
        mnuEdit << a;
    }
    mnuExport = new QMenu(QStringLiteral("Export"), this);
    // The position of each entry is the index passed to mnuEx_Click and on to
    // triggerReportCommand, and mnuExport_Click enables entries by these positions: reordering the
    // list changes both.
    const char *const exports[] = {"HTML", "Tab Delimited Text", "Comma Delimited Text", "Quicken Pre 5.0",
                                   "Quicken 5.0 or Later", "Meta Stock", "Quote Link", "Prodigy Quotertrack", "Excel",
                                   "Microsoft Money", "Access", "Word", "Oracle", "SQL Server", "Microsoft Mail",
                                   "Clipboard"};
    for (int i = 0; i < 16; ++i) {
        QAction *a = mnuExport->addAction(QString::fromLatin1(exports[i]));
        connect(a, &QAction::triggered, this, [this, i] { mnuEx_Click(i); });
        mnuEx << a;
    }
    // aboutToShow runs the enabling each time the menu opens, so it follows ZoomType as it is at
    // that moment.
    connect(mnuExport, &QMenu::aboutToShow, this, &Zoom::mnuExport_Click);
}

void Zoom::Panel1_Click(int Index)
{
    // Label 0 closes the window. Label 1 opens Edit 700 twips (converted to pixels) above the
    // label. Label 2 opens Export at the label's top-left corner. Any other index does nothing.
    if (Index == 0) {
        CloseZoom();
    } else if (Index == 1) {
        const QPoint at(Panel1[1]->x(), Panel1[1]->y() - Twips::toPixelsY(700, this));
        mnuEdits->popup(mapToGlobal(at));
    } else if (Index == 2) {
        mnuExport->popup(mapToGlobal(Panel1[2]->pos()));
    }
}

void Zoom::mnuExport_Click()
{
    static const QStringList symbolSheets = {"ABS", "AIS", "IT", "EC", "ER", "EH", "EG", "Call", "Put"};
    for (int i = 0; i < mnuEx.size(); ++i) {
        bool on = false;
        // For "Current", positions 0 to 8 and 15 are enabled. For a type in symbolSheets, only
        // position 0 is enabled. For any other type, every entry is disabled. For example, "Put"
        // leaves only HTML enabled.
        if (ZoomType == QLatin1String("Current"))
            on = i <= 8 || i == 15;
        else if (symbolSheets.contains(ZoomType))
            on = i == 0;
        mnuEx[i]->setEnabled(on);
    }
}

void Zoom::mnuEx_Click(int Index)
{
    triggerReportCommand(Index, ZoomType, ZoomSymbol);
}

void Zoom::mnuEdit_Click(int Index)
{
    // Index 1 is the separator and does nothing.
    if (Index == 0)
        SelectAll();
    else if (Index == 2)
        CopyGrid();
}

// The highlight behind the label under the pointer: moved only when it is
// not already there, green while a button is down, yellow again after.
void Zoom::Panel1_MouseMove(int Index)
{
    QWidget *label = Panel1[Index];
    // Only the x position is compared, so a label at the same x as the highlight counts as already
    // under it.
    if (Shape1->x() == label->x())
        return;
    // The highlight is placed 20 twips above the label and takes the label's width, but keeps its
    // own height; DoEvents then lets the move be drawn.
    Shape1->setGeometry(label->x(), label->y() - Twips::toPixelsY(20, this), label->width(), Shape1->height());
    Shape1->show();
    label->unsetCursor();
    DoEvents();
}

void Zoom::Panel1_MouseDown(int)
{
    Shape1->setStyleSheet(QStringLiteral("background-color: #00ff00;"));
}

void Zoom::Panel1_MouseUp(int)
{
    Shape1->setStyleSheet(QStringLiteral("background-color: #ffff00;"));
}
