/*
 * Shows the symbol's purchases from the portfolio in a dialog so the user picks the lot a sale
 * draws from, then opens the purchase window in sell mode for that lot. ShowLotChooser closes the
 * chooser that g_chooser tracks before it makes a new one, which is application modal and placed
 * below the ticker. The constructor fills the table from Port entries and preselects chosenRef
 * when it names an open row. cmdOK_Click reads the lot's hidden reference number, asks for the
 * shares still held, closes the chooser and only then opens the sale.
 */
#include "portfolio/ui/LastPar.h"

#include "core/Portfolio.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "portfolio/TradeNumbers.h"
#include "portfolio/Trades.h"
#include "portfolio/ui/frmPurchace.h"
#include "platform/ui/WindowDisposal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The chooser opened last; QPointer reads null once that dialog is destroyed, so lotChooser and
// ShowLotChooser never reach a deleted window.
QPointer<LastPar> g_chooser;
}

LastPar::LastPar(const QString &symbol, int tickerTopTwips, qint16 chosenRef, QWidget *parent)
    : QDialog(parent), m_symbol(symbol), m_tickerTop(tickerTopTwips)
{
    setObjectName(QStringLiteral("LastPar"));
    setWindowTitle(QStringLiteral("Select Parchase"));
    disposeOnClose(this);
    FG = new QTableWidget(0, 4, this);
    FG->setToolTip(QStringLiteral("Select Transection"));
    FG->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Shares"), QStringLiteral("Cost"), QString()});
    FG->setColumnHidden(3, true); // the purchase's reference number
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->verticalHeader()->hide();
    FG->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every purchase of the symbol in entries 0 to 99, in entry order, with
    // its own shares and price as typed; one that its sales have closed is
    // listed greyed out and cannot be chosen: nothing is left to sell.
    for (int i = 0; i < 100; ++i) {
        const PortRec &e = Port[i];
        if (e.Symbol != symbol || e.Action != QLatin1String("Buy"))
            continue;
        const int row = FG->rowCount();
        FG->insertRow(row);
        const QStringList cells{e.DateText, QString::number(e.Shares), singleText(e.Price), QString::number(e.RefId)};
        // A lot is open while SharesHeld reports shares left: a purchase of 100 with sales of 60
        // and 40 gives 0, so its row is greyed.
        const bool open = SharesHeld(symbol, e.RefId) > 0;
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
            // NoItemFlags makes every cell of the row unselectable; the preselect loop below tests
            // this same flag to skip closed lots.
            if (!open)
                item->setFlags(Qt::NoItemFlags);
            FG->setItem(row, c, item);
        }
    }
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setToolTip(QStringLiteral("Confirm"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(FG);
    all->addLayout(buttons);
    // OK sells from the chosen row only, and no row is chosen until the
    // user picks one (or the opener names one).
    cmdOK->setEnabled(false);
    connect(FG->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { cmdOK->setEnabled(FG->selectionModel()->hasSelection()); });
    // Runs after the selectionChanged connection, so a preselected row also enables OK; chosenRef
    // -1 never matches because the test needs chosenRef >= 0.
    for (int row = 0; row < FG->rowCount(); ++row)
        if (chosenRef >= 0 && FG->item(row, 3)->text() == QString::number(chosenRef)
            && FG->item(row, 3)->flags() != Qt::NoItemFlags)
            FG->selectRow(row);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
}

void LastPar::cmdOK_Click()
{
    // Everything the sale needs is taken before the chooser goes.
    const QModelIndexList chosen = FG->selectionModel()->selectedRows();
    if (chosen.isEmpty())
        return;
    const int row = chosen.first().row();
    PurchaseRequest request;
    request.mode = PurchaseRequest::Sell;
    request.symbol = m_symbol;
    // The reference number is stored as text in the hidden column and read back here.
    request.lotRef = qint16(FG->item(row, 3)->text().toInt());
    // Asked again rather than read from the Shares column, which shows the purchase's own
    // quantity, not what remains after its sales.
    request.lotShares = SharesHeld(m_symbol, request.lotRef);
    QWidget *owner = parentWidget();
    const int tickerTop = m_tickerTop;
    close();
    // Pending events run before the purchase window opens, so the chooser's close is handled
    // first.
    DoEvents();
    ShowPurchase(owner, tickerTop, request);
}

LastPar *lotChooser()
{
    return liveWindow(g_chooser);
}

void ShowLotChooser(QWidget *owner, int tickerTopTwips, const QString &symbol, qint16 chosenRef)
{
    // A second call replaces the open chooser instead of stacking two.
    if (liveWindow(g_chooser))
        g_chooser->close();
    g_chooser = new LastPar(symbol, tickerTopTwips, chosenRef, owner);
    g_chooser->setWindowModality(Qt::ApplicationModal);
    if (owner) {
        // Centred across the owner's width; the top sits 700 twips below tickerTopTwips, converted
        // to pixels, then mapped to screen coordinates.
        const int left = owner->width() / 2 - g_chooser->width() / 2;
        g_chooser->move(owner->mapToGlobal(QPoint(left, Twips::toPixelsY(tickerTopTwips + 700, owner))));
    }
    g_chooser->show();
}
