/*
 * Builds the newsgroup reader window and routes its clicks, keys and the NNTP client's callbacks
 * to the controls. The client runs its exchange on its own events and reports back through the
 * view callbacks set in the constructor: status text, groups to list, header rows for the grid,
 * article entries for the hidden List2 and pieces of a body. The group list is held twice, as
 * List1's items and as m_groups, and each add, remove or reload changes both together. Label
 * buttons act on mouse release through eventFilter, and lblNav's indexes match the stacked pages.
 * One window at a time lives in g_news, created by ShowNews and disposed of by UnloadNews.
 */
#include "services/ui/News.h"

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Utilities.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/WindowEffects.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/CloseBox.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/WindowKeys.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/WindowDisposal.h"
#include "services/GroupList.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Becomes null by itself once the window is deleted; UnloadNews also clears it before disposal
// begins, so newsWindow reports nothing loaded from then on.
QPointer<News> g_news;

QString serverListPath()
{
    // Joined with a backslash; callers pass it through resolvePath before opening it.
    return DataDir + QStringLiteral("\\Server.lst");
}

QLabel *labelButton(const QString &text, const QString &tip, QWidget *parent)
{
    // A label styled as a link; it has no click signal of its own, so the window watches its mouse
    // release in eventFilter.
    auto *l = new QLabel(text, parent);
    l->setToolTip(tip);
    l->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; padding: 2px 8px; } QLabel:disabled { color: #808080; }"));
    return l;
}

void colour(QLabel *label, const char *name)
{
    // Replaces the whole style sheet, so the padding and the grey disabled colour are repeated
    // here to keep them.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 2px 8px; } QLabel:disabled { color: #808080; }")
                             .arg(QLatin1String(name)));
}

} // namespace

News::News(QWidget *parent) : QWidget(parent, OwnedWindowFlags)
{
    setObjectName(QStringLiteral("News"));
    setWindowTitle(QStringLiteral("Brindlewick Zedero Reader"));

    auto *bar = new QHBoxLayout;
    // Entry i names page i of pages: lblNav_Click and eventFilter rely on the same order.
    const char *const nav[][2] = {{"Groups", "List of groups (Alt G)"},
                                  {"Messages", "List of massages (Alt M)"},
                                  {"Options", "Setting (Alt O)"}};
    for (const auto &n : nav) {
        lblNav << labelButton(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]), this);
        bar->addWidget(lblNav.last());
    }
    bar->addStretch();
    cmdConnect = labelButton(QStringLiteral("Connect"), QStringLiteral("Connect to news server (Alt C)"), this);
    cmdDisconnect = labelButton(QStringLiteral("Disconnect"), QStringLiteral("Disconnect from news server (Alt D)"), this);
    cmdclose = labelButton(QStringLiteral("Exit"), QStringLiteral("Exit Zedero Explorer (Alt X)"), this);
    for (QLabel *l : {cmdConnect, cmdDisconnect, cmdclose}) {
        bar->addWidget(l);
        l->installEventFilter(this);
    }
    for (QLabel *l : lblNav)
        l->installEventFilter(this);
    cmdDisconnect->setEnabled(false);

    pages = new QStackedWidget(this);
    for (const char *title : {"Groups", "Massages", "Options"}) {
        Frm << new QGroupBox(QString::fromLatin1(title), pages);
        pages->addWidget(Frm.last());
    }
    // Groups.
    List1 = new QListWidget(Frm[0]);
    List1->setToolTip(QStringLiteral("List Of Groups"));
    cmdRemove = new QPushButton(QStringLiteral("Remove Group"), Frm[0]);
    cmdAdd = new QPushButton(QStringLiteral("Add Group"), Frm[0]);
    cmdListGroup = new QPushButton(QStringLiteral("List Group"), Frm[0]);
    cmdListGroup->setToolTip(QStringLiteral("Get headers from selectd gGroup"));
    cmdServerList = new QPushButton(QStringLiteral("Server List"), Frm[0]);
    cmdServerList->setToolTip(QStringLiteral("Load group list from new server (might take time!)"));
    cmdSave = new QPushButton(QStringLiteral("Save List"), Frm[0]);
    cmdSave->setToolTip(QStringLiteral("Save list to local disk"));
    cmdLocal = new QPushButton(QStringLiteral("Local List"), Frm[0]);
    cmdLocal->setToolTip(QStringLiteral("Load list from locak disk"));
    auto *groupButtons = new QVBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdRemove, cmdListGroup, cmdServerList, cmdSave, cmdLocal})
        groupButtons->addWidget(b);
    groupButtons->addStretch();
    auto *groups = new QHBoxLayout(Frm[0]);
    groups->addWidget(List1, 1);
    groups->addLayout(groupButtons);
    // Messages: the headers over the body, with a divider between them
    // that leaves each at least a few lines.
    FGModel = new FlexGrid(this);
    FG = new FlexGridView(FGModel, Frm[1]);
    FG->setToolTip(QStringLiteral("Click On Header To View Message"));
    // The columns keep their shares of the grid as it is laid out, not of
    // its width when it was made.
    FG->setColumnsFollowWidth(true);
    // A column too narrow for its texts (a date, a sender's name and
    // address) grows to show them whole; the grid scrolls sideways to them.
    FG->setCellsFitTexts(true);
    Text2 = new QPlainTextEdit(Frm[1]);
    Text2->setToolTip(QStringLiteral("Message Body"));
    Text2->setReadOnly(true);
    Split = new QSplitter(Qt::Vertical, Frm[1]);
    Split->addWidget(FG);
    Split->addWidget(Text2);
    Split->setChildrenCollapsible(false);
    // With the splitter's children not collapsible, each pane keeps at least 400 twips however the
    // divider is dragged.
    FG->setMinimumHeight(Twips::toPixelsY(400, this));
    Text2->setMinimumHeight(Twips::toPixelsY(400, this));
    auto *messages = new QVBoxLayout(Frm[1]);
    messages->addWidget(Split);
    // Options.
    Label1 = new QLabel(QStringLiteral("Enter News Server Name:"), Frm[2]);
    txtServer = new QLineEdit(Frm[2]);
    txtServer->setToolTip(QStringLiteral("Server Name"));
    cmdApply = new QPushButton(QStringLiteral("&Apply"), Frm[2]);
    cmdApply->setToolTip(QStringLiteral("Apply Changes"));
    auto *options = new QVBoxLayout(Frm[2]);
    options->addWidget(Label1);
    options->addWidget(txtServer);
    options->addWidget(cmdApply, 0, Qt::AlignLeft);
    options->addStretch();

    // A long status text is cut to the bar (whole in its tool tip): the
    // window keeps its size.
    StatusBar1 = new ElidingLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    // Never shown, yet its clicks are handled by List2_Click, whose entry's first space-separated
    // word goes out as the body request.
    List2 = new QListWidget(this);
    List2->hide();

    auto *all = new QVBoxLayout(this);
    all->addLayout(bar);
    all->addWidget(pages, 1);
    all->addWidget(StatusBar1);

    connect(cmdAdd, &QPushButton::clicked, this, &News::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &News::cmdRemove_Click);
    connect(cmdListGroup, &QPushButton::clicked, this, &News::cmdListGroup_Click);
    connect(cmdServerList, &QPushButton::clicked, this, &News::cmdServerList_Click);
    connect(cmdSave, &QPushButton::clicked, this, &News::cmdSave_Click);
    connect(cmdLocal, &QPushButton::clicked, this, &News::cmdLocal_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &News::List1_DblClick);
    connect(List2, &QListWidget::itemClicked, this, &News::List2_Click);
    connect(FG, &FlexGridView::Click, this, &News::FG_Click);
    connect(FG, &FlexGridView::DblClick, this, &News::FG_DblClick);
    // textEdited fires only on typing, not on the setText in lblNav_Click, so showing the Options
    // page does not enable Apply.
    connect(txtServer, &QLineEdit::textEdited, this, [this] { cmdApply->setEnabled(true); });
    connect(cmdApply, &QPushButton::clicked, this, &News::cmdApply_Click);

    client.view.status = [this](const QString &t) { setStatus(t); };
    // A group the list holds already is not listed again.
    client.view.groupsAdded = [this](const QStringList &groups) { listGroups(groups, true); };
    client.view.listDone = [] { QApplication::beep(); };
    client.view.headerRow = [this](const QStringList &cells) {
        // The cells go to the grid as one tab-separated string, a row per header.
        FGModel->AddItem(cells.join(QLatin1Char('\t')));
        FG->viewport()->update();
    };
    client.view.articleEntry = [this](const QString &entry) { List2->addItem(entry); };
    client.view.bodyText = [this](const QString &reply) {
        // The first piece after a body request replaces the text.
        const QString text = QString(reply).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (m_bodyStarted)
            Text2->setPlainText(Text2->toPlainText() + text);
        else
            Text2->setPlainText(text);
        m_bodyStarted = true;
    };
    client.view.connectedChanged = [this](bool on) {
        // Going offline leaves these four buttons as they are; only Connect and Disconnect follow
        // both ways.
        if (on)
            for (QPushButton *b : {cmdListGroup, cmdServerList, cmdSave, cmdLocal})
                b->setEnabled(true);
        cmdConnect->setEnabled(!on);
        cmdDisconnect->setEnabled(on);
    };

    // The close box unloads the window as Exit does: QUIT, then gone.
    onCloseBox(this, [this] { cmdclose_Click(); });
    // The window sees these keys before its fields do.
    addWindowKeys(this,
                  {Qt::ALT | Qt::Key_G, Qt::ALT | Qt::Key_M, Qt::ALT | Qt::Key_O, Qt::ALT | Qt::Key_C,
                   Qt::ALT | Qt::Key_D, Qt::ALT | Qt::Key_X, QKeyCombination(Qt::Key_Escape), Qt::ALT | Qt::Key_Escape},
                  [this](int key, Qt::KeyboardModifiers modifiers) { Form_KeyDown(key, modifiers); });

    resize(Twips::toPixelsX(9000, this), Twips::toPixelsY(6600, this));
    Form_Load();
}

News::~News()
{
    // Ends the session whenever the window is deleted, by any route, not only through Exit.
    client.Disconnect();
}

void News::Form_Load()
{
    cmdListGroup->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdApply->setEnabled(false);
    client.NewsCommand = QStringLiteral("None");
    // Shows the Groups page before the server name is read; only the Options page uses that name.
    lblNav_Click(0);
    client.ServerName = QuerySetting(QStringLiteral("NewsServer")).toString();
    // Fills the group list from Server.lst when that file can be opened; otherwise the list starts
    // empty.
    cmdLocal_Click();
    resetGrid();
}

void News::setStatus(const QString &text)
{
    StatusBar1->setText(text);
}

void News::lblNav_Click(int Index)
{
    for (QLabel *l : lblNav)
        colour(l, "#0000ff");
    if (Index < 0 || Index > 2)
        return;
    pages->setCurrentIndex(Index);
    colour(lblNav[Index], "#ff0000");
    for (QPushButton *b : {cmdListGroup, cmdServerList, cmdSave, cmdLocal})
        b->setVisible(Index == 0);
    // Opening Options reloads the field from the client's name, dropping any text typed there and
    // not applied.
    if (Index == 2)
        txtServer->setText(client.ServerName);
}

void News::cmdConnect_Click()
{
    if (client.Connected) {
        client.ConnectToServer(); // says it is connected already
        return;
    }
    // Connecting starts the exchange and returns: it runs on events of its
    // own and holds no wait, so nothing asks whether another action runs.
    if (!client.ConnectToServer()) {
        lblNav_Click(2); // no server name yet
        return;
    }
    cmdConnect->setEnabled(false);
    cmdDisconnect->setEnabled(true);
}

void News::cmdDisconnect_Click()
{
    client.Disconnect();
}

void News::cmdAdd_Click()
{
    // A name pasted with its line end is taken without it; a line break
    // within would make it more than one command to the server.
    const QString group = InputBox(QStringLiteral("Inset new Group"), QStringLiteral("Add Group")).trimmed();
    // An empty answer, or one of only spaces, ends here with nothing added.
    if (group.isEmpty())
        return;
    // lineFault names what the text holds that cannot go into a single server command; that text
    // is put into the status line.
    if (const QString fault = lineFault(group); !fault.isEmpty()) {
        setStatus(QStringLiteral("The group was not added: a group name cannot hold ") + fault + QLatin1Char('.'));
        return;
    }
    // newOnly false: the typed name is not filtered against names already listed.
    listGroups({group}, false);
    cmdSave->setEnabled(true);
}

void News::listGroups(const QStringList &names, bool newOnly)
{
    bool cut = false;
    // m_groups decides what is taken and returns just those names, so List1 and m_groups keep the
    // same entries; cut reports that the bound was reached.
    List1->addItems(m_groups.add(names, newOnly, &cut));
    if (cut)
        setStatus(QStringLiteral("Group list too long: %1 groups are listed; the rest was not added.")
                      .arg(List1->count()));
}

void News::cmdRemove_Click()
{
    // Removed from m_groups first; deleting the item takes it out of List1.
    if (QListWidgetItem *item = List1->currentItem()) {
        m_groups.remove(item->text());
        delete item;
        cmdSave->setEnabled(true);
    }
}

void News::cmdServerList_Click()
{
    const int answer = MsgBox(QStringLiteral("This action will load all groups from the server.\r\nIt's might take time. "
                                             "We recommended using the local list instead.\r\nAre you sure that you "
                                             "want to use server list?"),
                              Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2, QStringLiteral("Load All Groups?"));
    // The box defaults to No, and anything but Yes leaves the list alone.
    if (answer != Msg::Yes)
        return;
    // A false answer is reported as not connected; the groups themselves arrive later through
    // groupsAdded.
    if (!client.RequestList())
        setStatus(QStringLiteral("To get a list from the server you must connect to news server."));
}

void News::cmdSave_Click()
{
    // While the server is still sending a LIST the list is only partly filled, so saving is
    // refused.
    if (client.Connected && client.NewsCommand == QLatin1String("LIST")) {
        setStatus(QStringLiteral("Can Not save List Until, Server Lists Ends"));
    } else {
        // Each name in Latin-1 as before, or in UTF-8 when it holds more.
        QByteArray bytes;
        for (int i = 0; i < List1->count(); ++i)
            bytes += keptTextBytes(List1->item(i)->text()) + "\r\n";
        // A list that could not be written is said, and can be saved again.
        QString why;
        // On failure why holds the reason, and the return skips disabling Save.
        if (!saveFileAtomically(resolvePath(serverListPath()), bytes, &why)) {
            setStatus(QStringLiteral("Can Not save List to Server.lst: ") + why);
            return;
        }
    }
    cmdSave->setEnabled(false);
}

void News::cmdLocal_Click()
{
    QFile file(resolvePath(serverListPath()));
    // A missing or unreadable file leaves the current list and status untouched.
    if (!file.open(QIODevice::ReadOnly))
        return;
    setStatus(QStringLiteral("Getting list from file"));
    List1->clear();
    m_groups.clear();
    // Line by line within what a group list may cost, every line counted
    // (which a file larger than the bound's bytes passes before its end).
    // A line costs as the list counts the group it names, without its line
    // end, so a list saved is read back whole.
    const QByteArray bytes = file.read(qMin(file.size(), GroupListBound::MaxCost));
    GroupListBound cost;
    QStringList names;
    bool whole = true;
    for (qsizetype from = 0; whole && from < bytes.size();) {
        const qsizetype newline = bytes.indexOf('\n', from);
        // A last line without a line end runs to the buffer's end.
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        QByteArray line = bytes.sliced(from, end - from);
        from = end;
        // Both CR and LF are stripped, so files with either line end read alike; example:
        // "alt.test\r\n" becomes "alt.test", costing 8.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The names the server's list would take, and no others.
        const QString name = keptTextFrom(line);
        // Once take refuses a line the loop stops with whole false; a name that namesGroup rejects
        // still costs its bytes but is not listed.
        if ((whole = cost.take(line.size())) && namesGroup(name))
            names << name;
    }
    bool cut = false;
    const QStringList listed = m_groups.add(names, false, &cut);
    List1->addItems(listed);
    // Counted from the names actually listed, which the list's own bound may have cut further.
    setStatus(whole && !cut ? QStringLiteral("Finished getting list.")
                            : QStringLiteral("Server.lst is too long: %1 groups are listed; the rest was not read.")
                                  .arg(listed.size()));
    QApplication::beep();
}

void News::resetGrid()
{
    FGModel->Clear();
    // Row 0 is the fixed header and row 1 a placeholder, so articles start at row 2, as FG_Click
    // and FG_DblClick expect.
    FGModel->setRows(2);
    FGModel->setCols(6);
    FGModel->setFixedRows(1);
    FGModel->setFixedCols(0);
    FGModel->setRowHeight(1, 0); // no article row shows before the first comes
    SetHeaders(FGModel, {"", "Subject", "Date", "From", "Lines", "ID"});
    FGModel->setWidth(qRound(Twips::fromPixelsX(FG->width(), FG)));
    // Shares for the six columns in header order; the ID column gets none, so it stays hidden
    // while FG_Click still reads the article from it.
    SetColWidths(FGModel, {3, 58, 15, 15, 8, 0});
    SetColAlign(FGModel, {Variant(), 1, 1, 1, 4, 4});
}

void News::openGroup(const QString &group)
{
    // Article numbers belong to their group: the old rows go.
    lblNav_Click(1);
    resetGrid();
    List2->clear();
    client.OpenGroup(group);
}

void News::List1_DblClick()
{
    // Unlike List Group, a double click while offline also empties the grid.
    if (!client.Connected) {
        setStatus(QStringLiteral("You have to connect to the news server."));
        resetGrid();
        return;
    }
    if (QListWidgetItem *item = List1->currentItem())
        openGroup(item->text());
}

void News::cmdListGroup_Click()
{
    if (!client.Connected) {
        setStatus(QStringLiteral("Must Connect to News Server"));
        return;
    }
    if (QListWidgetItem *item = List1->currentItem())
        openGroup(item->text());
}

void News::FG_Click()
{
    const int row = FGModel->Row();
    if (row < 2)
        return; // the header and the empty placeholder row are no articles
    // Column 5 is the hidden ID column.
    const QString article = FGModel->TextMatrix(row, 5);
    if (article.isEmpty())
        return;
    // Marks the next bodyText piece as the first, so it replaces the previous article instead of
    // adding to it.
    m_bodyStarted = false;
    if (!client.RequestBody(article))
        setStatus(QStringLiteral("Must Connect to News Server"));
}

void News::FG_DblClick()
{
    // Flips on every double click, even when there are no articles to sort, so the next sort goes
    // the other way.
    SortOrder = SortOrder == 1 ? 2 : 1;
    // Only article rows: the placeholder row stays first.
    if (FGModel->Rows() > 2 && FGModel->RowSel() >= 1) {
        if (FGModel->Row() < 2)
            FGModel->setRow(2);
        FGModel->setRowSel(FGModel->Rows() - 1);
        FGModel->setSort(SortOrder);
    }
}

void News::List2_Click()
{
    if (QListWidgetItem *item = List2->currentItem()) {
        m_bodyStarted = false;
        if (!client.RequestBody(item->text().section(QLatin1Char(' '), 0, 0)))
            setStatus(QStringLiteral("Must Connect to News Server"));
    }
}

void News::cmdApply_Click()
{
    // The client takes the new name at once, even when storing it below fails.
    client.ServerName = txtServer->text();
    lblNav_Click(0);
    // Not stored: said, and Apply stays ready for another try.
    if (StoreSettings({{QStringLiteral("NewsServer"), txtServer->text()}}))
        cmdApply->setEnabled(false);
}

void News::cmdclose_Click()
{
    // Escape, Alt X, the close box and the Exit label all arrive here; a second arrival while
    // rolling up is turned away.
    if (!beginClosing(this))
        return;
    client.Disconnect();
    // Lets the disconnect go out before the window rolls up.
    DoEvents();
    RollWindow(this, 25);
    UnloadNews();
    DoEvents();
}

void News::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Escape closes with or without Alt; every other key needs Alt.
    if (key == Qt::Key_Escape) {
        cmdclose_Click();
        return;
    }
    if (!(modifiers & Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_G: lblNav_Click(0); break;
    case Qt::Key_M: lblNav_Click(1); break;
    case Qt::Key_O: lblNav_Click(2); break;
    case Qt::Key_C: cmdConnect_Click(); break;
    case Qt::Key_D: cmdDisconnect_Click(); break;
    case Qt::Key_X: cmdclose_Click(); break;
    default: break;
    }
}

bool News::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A disabled label passes the release on, so Connect and Disconnect do nothing while
        // greyed.
        if (auto *l = qobject_cast<QLabel *>(watched); l && l->isEnabled()) {
            if (const int i = lblNav.indexOf(l); i >= 0)
                lblNav_Click(i);
            else if (l == cmdConnect)
                cmdConnect_Click();
            else if (l == cmdDisconnect)
                cmdDisconnect_Click();
            else if (l == cmdclose)
                cmdclose_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

News *newsWindow()
{
    return liveWindow(g_news);
}

void ShowNews(QWidget *owner)
{
    // A window is made only when none is live; a later call reuses it.
    if (!liveWindow(g_news))
        g_news = new News(owner);
    News *w = g_news;
    if (owner)
        w->move(owner->mapToGlobal(QPoint((owner->width() - w->width()) / 2, Twips::toPixelsY(300, owner))));
    w->show();
    w->raise();
    DoEvents();
}

void UnloadNews()
{
    News *w = g_news;
    if (!w)
        return;
    // Cleared before disposal, so a ShowNews called during it makes a fresh window.
    g_news.clear();
    disposeWindow(w);
}
