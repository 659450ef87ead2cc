#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>
#include <QStringList>

class NewsTicker;
class QAction;
class QMenu;
class QPoint;

// The headline ticker along the top of the main window: what it shows, its
// menu (the toolbar's "Ticker" button opens it) and its clicks, and the
// spoken summaries the menu puts on air.
class TickerController : public QObject
{
public:
    explicit TickerController(frmMain &window);

    QStringList TickerLinks; // the address behind each ticker item ("" none)

    // The ticker's top in twips: the windows the main window opens stand
    // below it.
    int top() const;

    void createMenu();
    // The ticker's menu popped up at a point of the screen.
    void popupMenu(const QPoint &at);
    void mnuTicker_Click(int Index);
    // The selected-stock items of the ticker for the chosen stock, or none.
    void showChosenStock();
    void emptyChosenStock();
    void Ticker_Sel_Headlines(short index);
    void Ticker_Quote(short index);
    void Ticker_Quotes();
    void Ticker_Market_News();
    void NewsTicker1_ItemClick(int Index);
    void Speak(short Mode);

private:
    frmMain &m_w;
    NewsTicker *NewsTicker1 = nullptr;
    Unseen<QMenu *> mnuTickers;
    Unseen<QList<QAction *>> mnuTicker;
};
