// The main window's views of the user's records: the set menu's choice of
// the current set, and the redraws that follow every change the owners of
// the stock set and the portfolio say.
#include "mainwindow/ui/frmMain.h"

#include "core/ErrorLog.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/UpdateGuard.h"
#include "platform/Dialogs.h"
#include "platform/ui/PictureBox.h"
#include "portfolio/StockSetNames.h"
#include "sheets/market/PriceSheet.h"

#include <QAction>

void frmMain::connectRecordOwners()
{
    connect(&stockSet(), &StockSet::changed, this, [this](StockSet::Change what) { stocksChanged(int(what)); });
    connect(&stockSet(), &StockSet::quoted, this, &frmMain::showQuote);
    m_views.tree = new TreeHighlight(TreeView1);
    m_views.rows = new SymbolRowsLook(lblSbl, SymbolRecord, this);
    m_views.ticker = new ChosenStockTicker([this] { showChosenStockTicker(); }, [this] { emptyChosenStockTicker(); }, this);
    m_views.sheet = new ChosenStockSheet(FGModel, this);
    connect(&selection(), &Selection::sheetShown, this, &frmMain::checkConsultationItem);
    connect(&portfolio(), &Portfolio::changed, this, [this] {
        listPortfolioSymbols();
        if (CurType == QLatin1String("Port"))
            FG_Portfolio_All();
        else if (CurType == QLatin1String("PortLog"))
            FG_PortfolioLog();
    });
}

void frmMain::stocksChanged(int what)
{
    switch (StockSet::Change(what)) {
    case StockSet::Change::Name:
        LoadSets();
        Panel1[1]->setText(stockSet().name());
        initTree();
        break;
    case StockSet::Change::Stocks:
        showSetChoice();
        ClearSymbols();
        LoadPrices();
        ShowRec();
        ++m_symbolColumnFills;
        if (FormResizer)
            setMinimumSize(smallestLayout()); // the set's symbols stay whole
        Panel1[1]->setText(stockSet().name());
        initTree();
        if (CurType == QLatin1String("Current"))
            FG_Current();
        break;
    case StockSet::Change::Fields:
        ShowRec();
        // During a run the price sheet is drawn as each quote comes.
        if (!updateRunning() && CurType == QLatin1String("Current"))
            FG_Current();
        break;
    }
}

void frmMain::showQuote(const QString &symbol)
{
    // The quote is drawn where its stock stands, and its row brought into
    // view: the run's progress. What is chosen stays chosen (the tree's
    // highlight, the symbol column and the sheet's selected row follow the
    // selection only).
    if (CurType != QLatin1String("Current"))
        return;
    FG_Current();
    if (CurType == QLatin1String("Current"))
        showQuotedRow(*FGModel, symbol);
}

void frmMain::showSetMark()
{
    // Not made yet: its making puts the mark.
    if (CurSetNo < 0 || CurSetNo >= mnuSet.made().size())
        return;
    for (QAction *a : mnuSet.made())
        a->setChecked(false);
    mnuSet.made()[CurSetNo]->setChecked(true);
}

void frmMain::showSetChoice()
{
    if (CurSetNo < 0 || CurSetNo >= SetNameCount)
        return;
    showSetMark();
    // Written only when it changes: every start chooses the stored set.
    // A choice that cannot be kept is said; the set is shown all the same.
    StoreSettings({{QStringLiteral("LastGroup"), QString::number(CurSetNo)}},
                  QStringLiteral("The next start shows the stock group shown before."));
}

void frmMain::mnuSet_Click(short index)
{
    // A stored set number out of range (a damaged "LastGroup") means set 0.
    if (index < 0 || index >= SetNameCount)
        index = 0;
    // The set's owner refuses while a run writes quotes into the records,
    // and keeps a set whose alert limits cannot be saved. The menu's mark
    // and the stored choice follow the set shown.
    sayFailure(stockSet().switchTo(index), QStringLiteral("Stock group not saved"));
}

void frmMain::keepRecordsOnQuit(bool inBox)
{
    QStringList lost;
    QString why;
    if ((stockSet().unsaved() && !SaveStocks(&why)) || !stockSet().sync(&why))
        lost << QStringLiteral("The stock set could not be saved: ") + why;
    if ((portfolio().unsaved() && !WritePortfolio(&why)) || !portfolio().sync(&why))
        lost << QStringLiteral("The portfolio could not be saved: ") + why;
    if (lost.isEmpty())
        return;
    if (inBox)
        MsgBox(lost.join(QStringLiteral("\r\n")), Msg::OKOnly + Msg::Exclamation, QStringLiteral("Shut Down Brindlewick"));
    else
        ErrorTrap(lost.join(QStringLiteral("; ")), 0, QString::fromLatin1(ErrSource), QStringLiteral("Session end"), false);
}
