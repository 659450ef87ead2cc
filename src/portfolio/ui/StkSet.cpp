#include "portfolio/ui/StkSet.h"

#include "core/Connection.h"
#include "core/DataDir.h"
#include "core/PlainTicker.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/SymbolColumnFit.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Sleep.h"
#include "platform/ui/LabelButton.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/ui/WindowPlacement.h"
#include "portfolio/StockSetNames.h"
#include "portfolio/TradeNumbers.h"
#include "platform/ui/WindowDisposal.h"

#include <QCloseEvent>
#include <QEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<StkSet> g_editor;

// What a row of the stock list carries besides its symbol.
constexpr int FromRole = Qt::UserRole;      // the record it was listed from
constexpr int TypedRole = Qt::UserRole + 1; // + box: the limit typed, if any

void colour(QLabel *label, const QColor &c)
{
    label->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()));
}

} // namespace

StkSet::StkSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StkSet"));
    // No title text: a blank, since the window system would show the
    // program's name for an empty title.
    setWindowTitle(QStringLiteral(" "));
    disposeOnClose(this);

    const auto heading = [this](const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
        return l;
    };
    lstSets = new QListWidget(this);
    lstSets->setToolTip(QStringLiteral("Stock Groups (Double Click To Change Group Name)"));
    lstStk = new QListWidget(this);
    lstStk->setToolTip(QStringLiteral("Stocks"));
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(this);
        box->setToolTip(i == 0 ? QStringLiteral("Select Stock Symbol In The Symbol List And Enter Low Price Alert")
                               : QStringLiteral("Select Stock Symbol In The Symbol List And Enter High Price Alert"));
        connect(box, &QLineEdit::textChanged, this, [this, i] { txtAlert_Change(i); });
        txtAlert << box;
    }
    const char *const actions[] = {"Add Stock", "Remove Stock", "Find Stock Symbol", "Rename Stock"};
    const char *const tips[] = {"Click To Add New Stock To Selected Group",
                                "Select Stock Symbol In The Symbol List And Click To Remove Select Stock",
                                "Click To Find Stock Symbol", ""};
    for (int i = 0; i < 4; ++i) {
        auto *l = new LabelButton(QString::fromLatin1(actions[i]), this);
        connect(l, &LabelButton::pressedByKey, this, [this, i] { lblAction_Click(i); });
        QFont f(QStringLiteral("Times New Roman"));
        l->setFont(f);
        l->setToolTip(QString::fromLatin1(tips[i]));
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        colour(l, QColor(0, 0, 255));
        lblAction << l;
    }
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(heading("Stock Groups (Double Click To Edit)"), 0, 0);
    grid->addWidget(lstSets, 1, 0);
    grid->addWidget(heading("Stocks List"), 0, 1);
    grid->addWidget(lstStk, 1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(heading("Alerts"));
    auto *boxes = new QGridLayout;
    boxes->addWidget(heading("Low"), 0, 0);
    boxes->addWidget(heading("High"), 0, 1);
    boxes->addWidget(txtAlert[0], 1, 0);
    boxes->addWidget(txtAlert[1], 1, 1);
    right->addLayout(boxes);
    for (int i : {0, 1, 3, 2})
        right->addWidget(lblAction[i]);
    right->addStretch();
    grid->addLayout(right, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply, cmdHelp})
        buttons->addWidget(b);
    // The "Investor" picture along the left edge, beside everything else.
    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setPixmap(LoadResPicture(QStringLiteral("Investor")));
    Pic->setFixedWidth(Pic->pixmap().width());
    Pic->setScaledContents(true); // from the top edge to the bottom one
    auto *all = new QHBoxLayout(this);
    all->setContentsMargins(0, 0, style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
    auto *rest = new QVBoxLayout;
    rest->setContentsMargins(0, style()->pixelMetric(QStyle::PM_LayoutTopMargin), 0,
                             style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    rest->addLayout(grid);
    rest->addLayout(buttons);
    all->addWidget(Pic);
    all->addLayout(rest);

    // A list's Click runs on every change of its selection, keys included.
    connect(lstSets, &QListWidget::currentRowChanged, this, [this] { lstSets_Click(); });
    connect(lstSets, &QListWidget::itemDoubleClicked, this, [this] { lstSets_DblClick(); });
    connect(lstStk, &QListWidget::currentRowChanged, this, [this] { lstStk_Click(); });
    connect(lstStk, &QListWidget::itemDoubleClicked, this, [this] { lblAction_Click(3); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { OpenHelpTopic(1006, DataDir); });
    // F2 renames what is selected in a list, as a double click does.
    new QShortcut(Qt::Key_F2, lstSets, [this] { lstSets_DblClick(); }, Qt::WidgetShortcut);
    new QShortcut(Qt::Key_F2, lstStk, [this] { lblAction_Click(3); }, Qt::WidgetShortcut);
    // Tab goes through the labels as they stand: add, remove, rename, find.
    QWidget::setTabOrder(lblAction[1], lblAction[3]);

    loadSets();
}

void StkSet::loadSets()
{
    m_filling = true;
    lstSets->clear();
    for (int n = 0; n < SetNameCount; ++n)
        lstSets->addItem(StockSetName(n));
    lstSets->setCurrentRow(0);
    m_filling = false;
    m_set = 0;
    listRows();
    cmdApply->setEnabled(false);
}

StkSet::Draft &StkSet::draftOf(short n)
{
    auto it = m_drafts.find(n);
    if (it == m_drafts.end()) {
        // The current set's records as the program keeps them, another
        // set's as its file holds them.
        Draft draft;
        draft.shown = stockSet().identifiedRecordsOf(n);
        for (size_t i = 0; i < SetSize; ++i)
            if (const QString &symbol = draft.shown.records[i].Symbol; !symbol.isEmpty())
                draft.rows << Row{symbol, draft.shown.ids[i], {}};
        it = m_drafts.insert(n, draft);
    }
    return *it;
}

StkSet::Row StkSet::rowOf(const QListWidgetItem *item) const
{
    Row row;
    row.symbol = item->text();
    row.from = item->data(FromRole).value<RecordId>();
    for (int b = 0; b < 2; ++b)
        if (const QVariant typed = item->data(TypedRole + b); typed.isValid())
            row.typed[size_t(b)] = typed.toString();
    return row;
}

void StkSet::setRow(QListWidgetItem *item, const Row &row)
{
    item->setText(row.symbol);
    item->setData(FromRole, QVariant::fromValue(row.from));
    for (int b = 0; b < 2; ++b)
        item->setData(TypedRole + b, row.typed[size_t(b)] ? QVariant(*row.typed[size_t(b)]) : QVariant());
}

void StkSet::keepRows()
{
    Draft &draft = draftOf(m_set);
    draft.rows.clear();
    for (int i = 0; i < lstStk->count(); ++i)
        draft.rows << rowOf(lstStk->item(i));
    draft.current = lstStk->currentRow();
}

void StkSet::listRows()
{
    const Draft &draft = draftOf(m_set);
    m_filling = true;
    lstStk->clear();
    for (const Row &row : draft.rows) {
        auto *item = new QListWidgetItem(lstStk);
        setRow(item, row);
    }
    lstStk->setCurrentRow(draft.current);
    m_filling = false;
    lstStk_Click();
}

void StkSet::lstSets_Click()
{
    if (m_filling)
        return;
    // The set is shown, not made current. What was listed and typed for the
    // set shown before stays in its draft.
    keepRows();
    m_set = short(qMax(0, lstSets->currentRow()));
    listRows();
}

void StkSet::lstSets_DblClick()
{
    const int n = lstSets->currentRow();
    if (n < 0)
        return;
    const QString name = InputBox(QStringLiteral("Enter New Name For This Set"), QStringLiteral("New Set Name"),
                                  lstSets->item(n)->text());
    if (name.isEmpty())
        return;
    // The name is stored at once; what the draft holds stays.
    sayFailure(stockSet().rename(short(n), name), QStringLiteral("Set name not saved"));
    lstSets->item(n)->setText(StockSetName(n));
}

QString StkSet::keptLimit(const IdentifiedRecords &shown, const Row &row, int box)
{
    const short at = placeOf(shown.ids, row.from);
    if (at < 0)
        return QStringLiteral("0");
    const StockRec &s = shown.records[size_t(at)];
    return limitText(box == 0 ? s.LowTarget : s.HighTarget);
}

void StkSet::lstStk_Click()
{
    if (m_filling)
        return;
    // The boxes belong to the stock selected: what was typed for it, else
    // its kept limits. With no stock selected they are empty and take
    // nothing.
    const QListWidgetItem *item = lstStk->currentItem();
    m_filling = true;
    for (int b = 0; b < 2; ++b) {
        txtAlert[b]->setEnabled(item != nullptr);
        if (!item) {
            txtAlert[b]->clear();
            continue;
        }
        const Row row = rowOf(item);
        txtAlert[b]->setText(row.typed[size_t(b)].value_or(keptLimit(draftOf(m_set).shown, row, b)));
    }
    m_filling = false;
}

void StkSet::changed()
{
    draftOf(m_set).changed = true;
    cmdApply->setEnabled(true);
}

QString StkSet::askSymbol(const QString &prompt, const QString &title, const QString &current)
{
    const QString typed = InputBox(prompt, title, current).trimmed().toUpper();
    if (typed.isEmpty())
        return QString();
    QString refused;
    if (!isPlainTicker(typed))
        refused = QStringLiteral("A stock symbol holds letters, digits, \".\", \"-\" and \"^\" only.");
    else if (typed.size() < 2)
        // The symbol column, the updates and the set's clean-up all pass them by.
        refused = QStringLiteral("A one-letter symbol is never shown in the symbol column nor updated.");
    else if (!symbolFitsColumn(typed, this))
        refused = typed + QStringLiteral(" is too long for the symbol column, which would cut it off.");
    if (!refused.isEmpty()) {
        MsgBox(refused + QStringLiteral(" Please try again."), Msg::OKOnly + Msg::Information,
               QStringLiteral("Stock symbol"));
        return QString();
    }
    return typed;
}

bool StkSet::listsAlready(const QString &symbol, const QListWidgetItem *besides)
{
    for (int i = 0; i < lstStk->count(); ++i)
        if (lstStk->item(i) != besides && lstStk->item(i)->text() == symbol) {
            MsgBox(QStringLiteral("You already have this symbol, Please try again"), Msg::OKOnly + Msg::Information,
                   QStringLiteral("Duplicate stock symbol"));
            return true;
        }
    return false;
}

void StkSet::lblAction_Click(int Index)
{
    // The draft changes at any time; handing it over waits for a run's end.
    switch (Index) {
    case 0: {
        if (lstStk->count() >= SetSize) {
            MsgBox(QStringLiteral("A stock group holds at most %1 stocks. Remove one before you add another.").arg(SetSize),
                   Msg::OKOnly + Msg::Information, QStringLiteral("Stock group full"));
            return;
        }
        const QString symbol = askSymbol(QStringLiteral("Type Stock Symbol"), QStringLiteral("Stock Symbol"), QString());
        if (symbol.isEmpty() || listsAlready(symbol, nullptr))
            return;
        setRow(new QListWidgetItem(lstStk), Row{symbol, 0, {}});
        changed();
        break;
    }
    case 1:
        delete lstStk->currentItem();
        changed();
        break;
    case 2: {
        const QString name = InputBox(QStringLiteral("Insert a company name or any part of it."), QStringLiteral("Finding Symbol"));
        if (name.isEmpty())
            return;
        QUrl url(siteUrl(Site::FinancePortal, QStringLiteral("/l")));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("s"), name);
        url.setQuery(query);
        OpenUrl(url.toString(QUrl::FullyEncoded));
        DoEvents();
        break;
    }
    case 3: {
        QListWidgetItem *item = lstStk->currentItem();
        if (!item)
            return;
        const QString symbol = askSymbol(QStringLiteral("Enter New Name For This Symbol"), QStringLiteral("New Stock Symbol"),
                                         item->text());
        // A set holds each stock once, whichever way it comes in.
        if (symbol.isEmpty() || listsAlready(symbol, item))
            return;
        // Another stock in the row's place: it starts a record of its own;
        // what was typed for the row goes with it.
        Row row = rowOf(item);
        row.symbol = symbol;
        row.from = 0;
        setRow(item, row);
        changed();
        lstStk_Click();
        break;
    }
    default: break;
    }
}

void StkSet::txtAlert_Change(int Index)
{
    // Numbers as the user writes them ("40,5" in German): a key that no
    // number can take is answered and taken back, what was typed stays.
    QLineEdit *box = txtAlert[Index];
    const bool number = numberBeingTyped(box->text());
    if (number)
        m_typedAlert[Index] = box->text();
    QListWidgetItem *item = lstStk->currentItem();
    if (m_filling || !item)
        return;
    changed();
    if (!number) {
        MsgBox(QStringLiteral("Please type numbers."), Msg::OKOnly + Msg::Information, QStringLiteral("Numbers only"));
        box->setText(m_typedAlert[Index]);
        box->setFocus();
    }
    // Kept for the row the boxes belong to until the draft is handed over
    // or dropped.
    if (lstStk->currentItem() == item)
        item->setData(TypedRole + Index, box->text());
}

bool StkSet::handOver(const Draft &draft, SetDraft *d, QString *why)
{
    for (const Row &row : draft.rows) {
        SetDraft::Row out{row.symbol, row.from, {}, {}};
        // A box emptied or left as the row's kept limit stores nothing; a
        // typed one stores the number it shows.
        for (int b = 0; b < 2; ++b) {
            const std::optional<QString> &typed = row.typed[size_t(b)];
            if (typed && *typed != keptLimit(draft.shown, row, b)
                && !readLimit(*typed, row.symbol + (b == 0 ? QStringLiteral(" Low") : QStringLiteral(" High")),
                              b == 0 ? &out.low : &out.high, why))
                return false;
        }
        d->rows << out;
    }
    return true;
}

bool StkSet::UpdateINI()
{
    keepRows();
    QList<short> sets = m_drafts.keys();
    std::sort(sets.begin(), sets.end());
    // Every typed limit read first: one that holds no one number keeps
    // every set as it was.
    QHash<short, SetDraft> drafts;
    for (short n : sets) {
        if (QString why; m_drafts[n].changed && !handOver(m_drafts[n], &drafts[n], &why)) {
            MsgBox(why, Msg::OKOnly + Msg::Information, QStringLiteral("Numbers only"));
            return false;
        }
    }
    for (short n : sets) {
        if (!m_drafts[n].changed)
            continue;
        // Always to the set the draft was made of, whatever is current.
        if (const Outcome stored = stockSet().commit(n, drafts[n]); !stored.done()) {
            sayFailure(stored, QStringLiteral("Stock group not saved"));
            return false;
        }
        // Handed over: what the set now holds is what the editor shows,
        // each row its record in the order listed.
        const int current = m_drafts[n].current;
        m_drafts.remove(n);
        draftOf(n).current = current;
        if (n == m_set)
            listRows();
    }
    // Limits the current set keeps from a save that failed go in too.
    QString why;
    if (stockSet().unsaved() && !stockSet().save(&why)) {
        sayFailure(Outcome::notSaved(setNotSavedMessage(why)), QStringLiteral("Stock group not saved"));
        return false;
    }
    return true;
}

void StkSet::cmdApply_Click()
{
    cmdApply->setEnabled(false);
    if (!UpdateINI())
        cmdApply->setEnabled(true);
}

void StkSet::cmdOK_Click()
{
    // Another set is made current only once a run has ended: the draft
    // stays in the editor meanwhile.
    if (m_set != CurSetNo && refusedWhileUpdating())
        return;
    ClosingAttempt closing(this);
    if (!closing || !UpdateINI())
        return;
    // The main window shows the set now, as its file holds it (during a run
    // only another set would need it, and that waits above); its views
    // follow the owner.
    if (!updateRunning())
        if (const Outcome shown = stockSet().switchTo(m_set); !shown.done()) {
            sayFailure(shown, QStringLiteral("Stock group not saved"));
            return;
        }
    DoEvents();
    closing.finish(25);
}

void StkSet::cmdCancel_Click()
{
    // Nothing is handed over, and the current set is the one shown before.
    if (ClosingAttempt closing(this); closing)
        closing.finish(25);
}

bool StkSet::hasChanges()
{
    keepRows();
    return std::any_of(m_drafts.cbegin(), m_drafts.cend(), [](const Draft &d) { return d.changed; });
}

void StkSet::closeAsked()
{
    if (m_asking || isClosing(this))
        return;
    if (!hasChanges()) {
        cmdCancel_Click();
        return;
    }
    m_asking = true;
    const int answer = MsgBox(QStringLiteral("Apply the changes you made to the stock groups before closing?"),
                              Msg::YesNoCancel + Msg::Question, QStringLiteral("Stock groups changed"));
    m_asking = false;
    if (answer == Msg::No) {
        cmdCancel_Click();
    } else if (answer == Msg::Yes) {
        // Handed over, then closed; a draft refused or not saved stays.
        ClosingAttempt closing(this);
        if (closing && UpdateINI())
            closing.finish(25);
    }
}

void StkSet::reject()
{
    // The closing step's own close ends here; Escape asks as the close box does.
    if (isClosing(this))
        QDialog::reject();
    else
        closeAsked();
}

void StkSet::closeEvent(QCloseEvent *event)
{
    if (isClosing(this)) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box: once this close has returned (its own closing step
    // closes the window again).
    event->ignore();
    QTimer::singleShot(0, this, [this] { closeAsked(); });
}

bool StkSet::eventFilter(QObject *watched, QEvent *event)
{
    const int index = lblAction.indexOf(qobject_cast<QLabel *>(watched));
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::Enter:
            for (QLabel *l : std::as_const(lblAction))
                colour(l, QColor(0, 0, 255));
            colour(lblAction[index], QColor(255, 0, 0));
            break;
        case QEvent::MouseButtonPress:
            for (QLabel *l : std::as_const(lblAction))
                colour(l, QColor(0, 0, 255));
            colour(lblAction[index], QColor(0, 255, 0));
            return true;
        case QEvent::MouseButtonRelease:
            for (QLabel *l : std::as_const(lblAction))
                colour(l, QColor(0, 0, 255));
            lblAction_Click(index);
            return true;
        case QEvent::Leave: colour(lblAction[index], QColor(0, 0, 255)); break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

StkSet *setEditor()
{
    return liveWindow(g_editor);
}

void ShowStkSet(QWidget *owner)
{
    if (liveWindow(g_editor)) {
        g_editor->raise();
        g_editor->activateWindow();
        return;
    }
    g_editor = new StkSet(owner);
    g_editor->setWindowModality(Qt::ApplicationModal);
    // Measured as it will be shown, no larger than the screen, centred and
    // wholly on it.
    g_editor->ensurePolished();
    g_editor->adjustSize();
    if (QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = g_editor->frameGeometry().size() - g_editor->size();
        g_editor->resize(g_editor->size().boundedTo(area.size() - frame));
        QRect placed = g_editor->frameGeometry();
        placed.moveCenter(area.center());
        placeOnScreen(g_editor, placed.topLeft());
    }
    g_editor->show();
}
