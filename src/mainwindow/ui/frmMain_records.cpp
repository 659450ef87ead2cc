// The main window's views of the user's records: the redraws that follow
// every change the owners of the stock set and the portfolio say, the
// choice of a stock, and the records kept when the program ends; and the
// window's part of what the lower folders ask of it.
#include "mainwindow/ui/frmMain.h"

#include "core/ErrorLog.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/UpdateGuard.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "portfolio/StockSetNames.h"
#include "sheets/market/PriceSheet.h"

#include <QAction>

void frmMain::connectRecordOwners()
{
    connect(&stockSet(), &StockSet::changed, this, [this](StockSet::Change what) { stocksChanged(int(what)); });
    connect(&stockSet(), &StockSet::quoted, this, &frmMain::showQuote);
    m_views.tree = m_tree->makeHighlight();
    m_views.rows = m_symbols->makeRowsLook(this);
    m_views.ticker = new ChosenStockTicker([this] { m_ticker->showChosenStock(); }, [this] { m_ticker->emptyChosenStock(); }, this);
    m_views.sheet = new ChosenStockSheet(m_grid->model(), this);
    connect(&selection(), &Selection::sheetShown, m_menus.get(), &MenuBar::checkConsultationItem);
    connect(&portfolio(), &Portfolio::changed, this, [this] {
        m_tree->listPortfolioSymbols();
        if (CurType == QLatin1String("Port"))
            m_grid->FG_Portfolio_All();
        else if (CurType == QLatin1String("PortLog"))
            m_grid->FG_PortfolioLog();
    });
}

void frmMain::stocksChanged(int what)
{
    switch (StockSet::Change(what)) {
    case StockSet::Change::Name:
        m_menus->LoadSets();
        m_status->showSetName(stockSet().name());
        m_tree->initTree();
        break;
    case StockSet::Change::Stocks:
        m_menus->showSetChoice();
        m_symbols->ClearSymbols();
        m_symbols->LoadPrices();
        m_symbols->ShowRec();
        ++m_symbolColumnFills;
        if (FormResizer)
            setMinimumSize(smallestLayout()); // the set's symbols stay whole
        m_status->showSetName(stockSet().name());
        m_tree->initTree();
        if (CurType == QLatin1String("Current"))
            m_grid->FG_Current();
        break;
    case StockSet::Change::Fields:
        m_symbols->ShowRec();
        // During a run the price sheet is drawn as each quote comes.
        if (!updateRunning() && CurType == QLatin1String("Current"))
            m_grid->FG_Current();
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
    m_grid->FG_Current();
    if (CurType == QLatin1String("Current"))
        showQuotedRow(*m_grid->model(), symbol);
}

void frmMain::SelectSymbol(const QString &Symbol, short record, bool withSheet)
{
    // By value: Symbol may be a reference to CurSymbol itself.
    const QString symbol = Symbol;
    if (record < 0 || record >= SetSize || Sets[size_t(record)].Symbol != symbol || symbol.isEmpty())
        record = symbol.isEmpty() ? short(-1) : StockIndex(symbol);
    if (record >= 0)
        m_symbols->showFrom(record);
    // The same stock again: its column and ticker are shown afresh.
    if (!selection().chooseStock(symbol, stockSet().refOf(record).id, withSheet))
        m_views.showAgain(false);
    DoEvents();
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

FlexGrid *frmMain::mainGrid()
{
    return m_grid->model();
}

QSize frmMain::gridViewSize() const
{
    return m_grid->viewSize();
}

QString frmMain::caption() const
{
    return m_status->caption();
}

void frmMain::setCaption(const QString &text)
{
    m_status->setCaption(text);
}

void frmMain::setPanelText(int index, const QString &text)
{
    m_status->setPanelText(index, text);
}

void frmMain::endBatchRun()
{
    StopUpdate();
}
