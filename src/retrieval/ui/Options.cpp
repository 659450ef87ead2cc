/*
 * Holds the settings dialog and the single instance that the rest of the program opens, reads and
 * disposes of. The constructor builds the controls and seven pages, installs the page keys, hover
 * and focus filters and the change handlers, and then loads the stored settings. Some handlers
 * store their setting the moment the control changes, including changes made while loading. OK
 * checks the update boxes and the two delays before StoreOptions keeps the rest. LoadOptions,
 * ShowOptions and UnloadOptions share the guarded pointer g_options, and the main window plugs its
 * update timer and bar skin in through two hooks.
 */
#include "retrieval/ui/Options.h"

#include "core/ui/CommandActions.h"
#include "platform/ui/WindowPlacement.h"

#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "core/Activity.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/ui/BarSkin.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/WindowEffects.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "platform/Speech.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/WindowKeys.h"
#include "retrieval/AutoUpdate.h"
#include "transport/TransferFetch.h"
#include "retrieval/ui/VersionCheck.h"
#include "sheets/market/PriceSheet.h"
#include "services/ui/frmUpgrade.h"
#include "platform/ui/WindowDisposal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The one loaded form; the guarded pointer turns null by itself once the widget is deleted.
QPointer<Options> g_options;
// Both hooks stay empty until the main window installs them, so every call site tests them first.
std::function<void(bool)> g_timerHook;
std::function<void()> g_skinHook;

// Blue marks the nav labels that are not current and the hovered check box; Red marks the current
// page's label.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// Check boxes are stored as 1 or 0, not as a bool.
int value(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

// Both roles are set so that one call recolours a QLabel (WindowText) and a QCheckBox caption
// (ButtonText) alike.
void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

QLabel *captionLabel(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromLatin1(text), parent);
}

// Boxes in two columns, in the order given.
void addBoxColumns(QGridLayout *grid, const QList<QCheckBox *> &boxes)
{
    // Rounds half the count up, so the first column holds the extra box: 5 boxes give 3 per
    // column, boxes 0 to 2 in column 0 and boxes 3 and 4 in column 1. An empty list never enters
    // the loop, so the modulo by zero cannot happen.
    const int perColumn = int((boxes.size() + 1) / 2);
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i % perColumn, i / perColumn);
}

// A field leaves only when the focus moves inside the form, not when
// another window or a popup comes to the front.
bool otherWindowTookFocus(const QFocusEvent *e)
{
    // Window activation and popups both move focus away without the user leaving the field, so
    // they must not run the lost-focus checks.
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

} // namespace

// The steps run in order. The controls come first, then the pages that lay them out, then the
// filters over the finished tree, then the handlers, and Form_Load comes last, so that loading
// runs through the handlers.
Options::Options(QWidget *parent) : QDialog(parent), m_version(std::make_shared<VersionCheck>())
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));

    // One box per batch-run update setting, indexed like updateSettingName and the stored values.
    for (int box = 0; box < BatchBoxCount; ++box) {
        chkUpdate[box] = new QCheckBox(updateBoxCaption(box), this);
        chkUpdate[box]->setObjectName(QStringLiteral("chkUpdate%1").arg(box));
    }
    for (int i = 0; i < SelectButtonCount; ++i) {
        cmdSelect[i] = new QPushButton(QString::fromLatin1(selectButton(i).caption), this);
        cmdSelect[i]->setToolTip(QString::fromLatin1(selectButton(i).toolTip));
        // No select button is an auto-default, so Return in a field presses none of them;
        // keyPressEvent decides which button Return presses.
        cmdSelect[i]->setAutoDefault(false);
        connect(cmdSelect[i], &QPushButton::clicked, this, [this, i] { cmdSelect_Click(i); });
    }
    for (int i = 0; i < 3; ++i) {
        lblExc[i] = new ClickLabel(exchangeLabelCaption(i), this);
        lblExc[i]->setToolTip(QStringLiteral("Click to select / unselect"));
        connect(lblExc[i], &ClickLabel::Click, this, [this, i] { lblExc_Click(i); });
    }

    chkShutDown = new QCheckBox(QStringLiteral("Confirm on exit"), this);
    cmdUpgrade = new QPushButton(QStringLiteral("Check &for Upgrade"), this);
    cobSqd = new QComboBox(this);
    cobSqd->setToolTip(QStringLiteral("Select Update Option"));
    cobStyle = new QComboBox(this);
    cobStyle->setToolTip(QStringLiteral("Select Bar Color"));
    ChkNumeric[1] = new QCheckBox(QStringLiteral("Volume in 100's"), this);
    ChkNumeric[1]->setToolTip(QStringLiteral("Show Volume In 100's"));
    ChkNumeric[0] = new QCheckBox(QStringLiteral("Display as fractions"), this);
    ChkNumeric[0]->setToolTip(QStringLiteral("Show Prices In Fraction / Decimal"));
    Text1 = new QLineEdit(this);
    Text1->setToolTip(QStringLiteral("Splash Delay"));
    Text2 = new QLineEdit(this);
    Text2->setToolTip(QStringLiteral("Activate Screen Saver"));
    cmdEmpty = new QPushButton(QStringLiteral("&Empty Cache"), this);

    chkPrompt = new QCheckBox(QStringLiteral("Prompt me to dial when connection is neaded"), this);
    chkPrompt->setToolTip(QStringLiteral("Prompt For Dial"));
    txtEmailAddress = new QLineEdit(this);
    txtEmailAddress->setToolTip(QStringLiteral("Enter Your Email Address"));
    txtEmailServ = new QLineEdit(this);
    txtEmailServ->setToolTip(QStringLiteral("Enter Email Server"));
    txtNewsServ = new QLineEdit(this);
    txtNewsServ->setToolTip(QStringLiteral("Enter News Server"));
    chkProxy = new QCheckBox(QStringLiteral("Use proxy server:"), this);
    txtProxy = new QLineEdit(this);
    cobVoice = new QComboBox(this);

    cmd_OK = new QPushButton(QStringLiteral("&OK"), this);
    cmd_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    // The dialog gets no default button at all, which leaves the Return key wholly to
    // keyPressEvent.
    for (QPushButton *b : {cmdUpgrade, cmdEmpty, cmd_OK, cmd_cancel, cmdHelp})
        b->setAutoDefault(false);
    lblInfo = new QLabel(this);

    buildPages();
    // The page keys are the window's wherever the focus is, before the
    // buttons' own Alt keys, and type nothing into a field.
    QList<QKeyCombination> pageKeys;
    for (int i = 0; i < OptionsPageCount; ++i)
        pageKeys << QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (optionsPage(i).key - 'A')));
    addWindowKeys(this, pageKeys, [this](int key, Qt::KeyboardModifiers) {
        lblNav_Click(optionsPageForKey(QLatin1Char(char('A' + (key - Qt::Key_A)))));
    });

    // Taken after buildPages, recursively, so it also finds the boxes that the layouts moved into
    // the group boxes; hoverCheckBox resets the colours of this list.
    m_checkBoxes = findChildren<QCheckBox *>();
    for (QCheckBox *box : m_checkBoxes)
        box->installEventFilter(this);
    for (QGroupBox *frame : Frm) {
        // Mouse tracking lets the frames get MouseMove with no button held, so moving off a box
        // onto its frame clears the highlight.
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }
    // Only these three fields check or store themselves on leaving; the server and address fields
    // are read by OK.
    for (QLineEdit *field : {Text1, Text2, txtProxy})
        field->installEventFilter(this);

    // The handlers run when loading changes a control, as a user's change does.
    connect(chkPrompt, &QCheckBox::toggled, this, &Options::chkPrompt_Click);
    // QCheckBox::toggled fires only on a real change, so loading a stored 0 into an unchecked box
    // stores nothing.
    connect(chkShutDown, &QCheckBox::toggled, this, &Options::chkShutDown_Click);
    connect(chkProxy, &QCheckBox::toggled, this, &Options::chkProxy_Click);
    connect(cobSqd, &QComboBox::currentIndexChanged, this, &Options::cobSqd_Click);
    connect(cobStyle, &QComboBox::currentIndexChanged, this, &Options::cobStyle_Click);
    connect(cobVoice, &QComboBox::currentIndexChanged, this, &Options::cobVoice_Click);
    // The version check waits while another long action runs.
    commands().define(Command::CheckUpgrade, this, [this](const CommandArg &) { cmdUpgrade_Click(); });
    commands().follow(cmdUpgrade, Command::CheckUpgrade);
    // The click goes through the command instead of the handler, so the button follows the
    // command's state while another long action runs.
    connect(cmdUpgrade, &QPushButton::clicked, this, [] { commands().trigger(Command::CheckUpgrade); });
    connect(cmdEmpty, &QPushButton::clicked, this, &Options::cmdEmpty_Click);
    connect(cmd_OK, &QPushButton::clicked, this, &Options::cmd_OK_Click);
    connect(cmd_cancel, &QPushButton::clicked, this, &Options::cmd_cancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Options::cmdHelp_Click);

    // Sized before loading, so the load's text and choices do not set the first size.
    adjustSize();
    Form_Load();
}

Options::~Options() = default;

void Options::buildPages()
{
    // One nav label and one group box per page; the stack's index equals the page number used by
    // lblNav_Click and "FrmNav".
    m_pages = new QStackedWidget(this);
    auto *nav = new QVBoxLayout;
    for (int i = 0; i < OptionsPageCount; ++i) {
        const OptionsPageInfo &page = optionsPage(i);
        lblNav[i] = new ClickLabel(QString::fromLatin1(page.label), this);
        lblNav[i]->setToolTip(QString::fromLatin1(page.toolTip));
        connect(lblNav[i], &ClickLabel::Click, this, [this, i] { lblNav_Click(i); });
        nav->addWidget(lblNav[i]);
        Frm[i] = new QGroupBox(QString::fromLatin1(page.frame), m_pages);
        m_pages->addWidget(Frm[i]);
    }
    nav->addStretch();

    auto boxesOn = [this](int page) {
        QList<QCheckBox *> boxes;
        for (int box = 0; box < BatchBoxCount; ++box) {
            // Boxes 20 to 49 are left out here because page 0 lays them out in its own
            // three-column grid.
            if (updateBoxPage(box) == page && !(box >= 20 && box <= 49))
                boxes << chkUpdate[box];
        }
        return boxes;
    };
    auto selectRow = [this](int first, int second) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(cmdSelect[first]);
        row->addWidget(cmdSelect[second]);
        return row;
    };

    // Daily consultation: five boxes, then the big-movers grid whose
    // columns are NASDAQ, NYSE and AMEX.
    {
        auto *v = new QVBoxLayout(Frm[0]);
        auto *top = new QGridLayout;
        addBoxColumns(top, boxesOn(0));
        v->addLayout(top);
        auto *grid = new QGridLayout;
        grid->addWidget(lblExc[2], 0, 0);
        grid->addWidget(lblExc[1], 0, 1);
        grid->addWidget(lblExc[0], 0, 2);
        // Ten rows of three give the 30 boxes from 20 to 49; the box is 20 + 3 × row + column, so
        // row 2, column 1 is box 27.
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 3; ++column)
                grid->addWidget(chkUpdate[20 + 3 * row + column], row + 1, column);
        }
        grid->setColumnStretch(2, 1);
        v->addLayout(grid);
        v->addLayout(selectRow(2, 3));
    }
    // Indexed by page number: page 2 gets select buttons 5 and 4, and entry 0 repeats the pair
    // placed on page 0.
    const std::array<std::pair<int, int>, 4> selects = {{{2, 3}, {0, 1}, {5, 4}, {7, 6}}};
    for (int page = 1; page <= 3; ++page) {
        auto *v = new QVBoxLayout(Frm[page]);
        auto *grid = new QGridLayout;
        addBoxColumns(grid, boxesOn(page));
        v->addLayout(grid);
        v->addStretch();
        v->addLayout(selectRow(selects[page].first, selects[page].second));
    }
    {
        auto *g = new QGridLayout(Frm[4]);
        g->addWidget(captionLabel("Select Broadcaster:", Frm[4]), 0, 0);
        g->addWidget(cobVoice, 0, 1);
        g->setRowStretch(1, 1);
        g->setColumnStretch(1, 1);
    }
    {
        auto *g = new QGridLayout(Frm[5]);
        g->addWidget(chkPrompt, 0, 0, 1, 2);
        g->addWidget(captionLabel("Email:", Frm[5]), 1, 0);
        g->addWidget(txtEmailAddress, 1, 1);
        g->addWidget(captionLabel("Email server address:", Frm[5]), 2, 0);
        g->addWidget(txtEmailServ, 2, 1);
        g->addWidget(captionLabel("News server address:", Frm[5]), 3, 0);
        g->addWidget(txtNewsServ, 3, 1);
        g->addWidget(chkProxy, 4, 0);
        g->addWidget(txtProxy, 4, 1);
        g->setRowStretch(5, 1);
        g->setColumnStretch(1, 1);
    }
    {
        auto *g = new QGridLayout(Frm[6]);
        g->addWidget(chkShutDown, 0, 0);
        g->addWidget(cmdUpgrade, 0, 1);
        g->addWidget(captionLabel("Update Prices Every:", Frm[6]), 1, 0);
        g->addWidget(cobSqd, 1, 1);
        g->addWidget(captionLabel("Select Bar Style:", Frm[6]), 2, 0);
        g->addWidget(cobStyle, 2, 1);
        g->addWidget(ChkNumeric[1], 3, 0);
        g->addWidget(ChkNumeric[0], 3, 1);
        g->addWidget(captionLabel("Set Splash Delay:", Frm[6]), 4, 0);
        g->addWidget(Text1, 4, 1);
        g->addWidget(captionLabel("Set Screen Saver Delay:", Frm[6]), 5, 0);
        g->addWidget(Text2, 5, 1);
        g->addWidget(cmdEmpty, 6, 1);
        g->setRowStretch(7, 1);
    }

    // The nav column on the left keeps its width, while the page stack takes all the stretch.
    auto *body = new QHBoxLayout;
    body->addLayout(nav);
    body->addWidget(m_pages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblInfo, 1);
    buttons->addWidget(cmd_OK);
    buttons->addWidget(cmd_cancel);
    buttons->addWidget(cmdHelp);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(buttons);
}

void Options::Form_Load()
{
    HourglassPointer busy;
    // The load stores only what the window shows already (a default for a
    // setting never stored): the user changed nothing, so a store that
    // fails is logged and not said; the user's own changes say theirs.
    const SettingsReport unsaved(SettingsReport::SaidBefore);
    // The exchange labels start each load in the "next click ticks" state.
    ExcFlag = 0;

    Text1->setText(loadDelay(SplashDelayRule));
    Text2->setText(loadDelay(SaverDelayRule));
    // A setting counts as ticked only when it reads back as exactly 1.
    chkPrompt->setChecked(checkValueFromStore(QuerySetting(QStringLiteral("Prompt"))) == 1);
    for (int box = 0; box < BatchBoxCount; ++box)
        chkUpdate[box]->setChecked(checkValueFromStore(QuerySetting(updateSettingName(box))) == 1);
    ChkNumeric[0]->setChecked(checkValueFromStore(QuerySetting(QStringLiteral("Fractions"))) == 1);
    ChkNumeric[1]->setChecked(checkValueFromStore(QuerySetting(QStringLiteral("Volume"))) == 1);
    chkShutDown->setChecked(checkValueFromStore(QuerySetting(QStringLiteral("ShutDown"))) == 1);

    {
        // Filling a list is no choice of the user's.
        const QSignalBlocker quiet(cobStyle);
        for (int i = 0; i < BarStyleCount; ++i)
            cobStyle->addItem(barStyleCaption(i));
        // Adding the first item to an empty combo makes it current, so the index is set back to
        // -1. The stored index set next is then always a change, even when it is 0, and
        // cobStyle_Click runs to store and apply it.
        cobStyle->setCurrentIndex(-1);
    }
    cobStyle->setCurrentIndex(barStyleIndexFor(QuerySetting(QStringLiteral("PicBar"))));
    {
        const QSignalBlocker quiet(cobSqd);
        for (int i = 0; i < IntervalChoiceCount; ++i)
            cobSqd->addItem(QString::fromLatin1(intervalChoice(i).caption));
        cobSqd->setCurrentIndex(-1);
    }
    // The same -1 reset makes cobSqd_Click run for the stored interval and so start or stop the
    // update timer at load.
    cobSqd->setCurrentIndex(intervalIndexFor(QuerySetting(QStringLiteral("AutoUpdate"))));
    // The voices are filled when the voice page is first shown, so that
    // the speech engine starts only for a user who looks at them.

    CurPage = short(pageFor(QuerySetting(QStringLiteral("FrmNav"))));
    txtNewsServ->setText(QuerySetting(QStringLiteral("NewsServer")).toString());
    txtEmailServ->setText(QuerySetting(QStringLiteral("EmailServer")).toString());
    txtEmailAddress->setText(QuerySetting(QStringLiteral("Email")).toString());

    bool ok = false;
    const bool proxy = proxyEnabledFromStore(QuerySetting(QStringLiteral("ProxyE")), &ok);
    // A stored proxy flag that cannot be read is logged through ErrorTrap, and the load returns
    // before the proxy fields and the page are set.
    if (!ok) {
        ErrorTrap(QStringLiteral("Type mismatch"), ErrNo::TypeMismatch, QString::fromLatin1(ErrSource),
                  QStringLiteral("Option_Form_Load"), false);
        return;
    }
    chkProxy->setChecked(proxy);
    // Set directly as well, because setChecked(false) on an unchecked box emits nothing and would
    // leave the field enabled.
    txtProxy->setEnabled(proxy);
    // Setting the text does not run txtProxy_LostFocus, so nothing is stored here.
    txtProxy->setText(QuerySetting(QStringLiteral("Proxy")).toString());

    // The form is still hidden during the constructor, so page 4's voices are filled later, by
    // showEvent.
    lblNav_Click(CurPage);
}

void Options::fillVoices()
{
    if (m_voicesFilled)
        return;
    // Set before the engine is asked, so a second call returns at once whatever the engine gives
    // back.
    m_voicesFilled = true;
    const QStringList voices = speechEngine().voiceNames();
    {
        const QSignalBlocker quiet(cobVoice);
        cobVoice->addItems(voices);
        cobVoice->setCurrentIndex(-1);
    }
    // Showing the stored voice is no change of the user's (see Form_Load).
    const SettingsReport unsaved(SettingsReport::SaidBefore);
    // Leaving the blocker's scope first lets this choice run cobVoice_Click, which applies and
    // stores the voice.
    cobVoice->setCurrentIndex(voiceIndexFor(QuerySetting(QStringLiteral("VoiceMode")), int(voices.size())));
}

SocketControl &Options::Winsock1()
{
    return m_version->Winsock1();
}

void Options::lblNav_Click(int Index)
{
    // An out-of-range index, such as a stored "FrmNav" that maps to no page, leaves the current
    // page as it is.
    if (Index < 0 || Index >= OptionsPageCount)
        return;
    for (ClickLabel *label : lblNav)
        setTextColour(label, Blue);
    m_pages->setCurrentIndex(Index);
    setTextColour(lblNav[Index], Red);
    CurPage = short(Index);
    // A hidden form waits for showEvent, so loading it hidden for the batch run never starts the
    // speech engine.
    if (Index == 4 && isVisible())
        fillVoices();
}

void Options::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Fills the voices when the form opens on the voice page, a case lblNav_Click skips while the
    // form is hidden.
    if (CurPage == 4)
        fillVoices();
}

void Options::keyPressEvent(QKeyEvent *e)
{
    // Return presses the button that has the focus; in a field it presses
    // none (the buttons are no defaults).
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    auto *button = qobject_cast<QPushButton *>(focusWidget());
    // Any modifier other than the keypad flag sends the key on, so Ctrl+Return reaches QDialog and
    // Keypad Enter still clicks.
    if (enter && !(e->modifiers() & ~Qt::KeypadModifier) && button && button->isEnabled()) {
        button->click();
        return;
    }
    // This also carries Esc to QDialog, which calls reject.
    QDialog::keyPressEvent(e);
}

bool Options::eventFilter(QObject *watched, QEvent *e)
{
    // Enter catches a pointer arriving on a box, and MouseMove keeps the highlight right while it
    // moves within one.
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        if (auto *box = qobject_cast<QCheckBox *>(watched))
            hoverCheckBox(box);
        else if (qobject_cast<QGroupBox *>(watched))
            hoverCheckBox(nullptr);
    } else if (e->type() == QEvent::FocusOut && !otherWindowTookFocus(static_cast<QFocusEvent *>(e))) {
        if (watched == Text1)
            Text1_LostFocus();
        else if (watched == Text2)
            Text2_LostFocus();
        else if (watched == txtProxy)
            txtProxy_LostFocus();
    }
    // Never consumes the event, so the widgets still handle their own focus and mouse input.
    return QDialog::eventFilter(watched, e);
}

// The caption under the pointer turns blue, all others black.
void Options::hoverCheckBox(QCheckBox *box)
{
    // The early returns spare a repaint of every box on each mouse move when nothing changes.
    if (box && box == m_blueBox)
        return;
    if (!box && !m_blueBox)
        return;
    for (QCheckBox *b : m_checkBoxes)
        setTextColour(b, Qt::black);
    if (box)
        setTextColour(box, Blue);
    m_blueBox = box;
}

void Options::chkPrompt_Click()
{
    StoreSettings({{QStringLiteral("Prompt"), value(chkPrompt)}});
}

void Options::chkShutDown_Click()
{
    StoreSettings({{QStringLiteral("ShutDown"), value(chkShutDown)}});
}

// Enables the field to match the box before storing, then applies the stored proxy at once.
void Options::chkProxy_Click()
{
    txtProxy->setEnabled(chkProxy->isChecked());
    StoreSettings({{QStringLiteral("ProxyE"), value(chkProxy)}});
    ApplyStoredProxy();
}

void Options::txtProxy_LostFocus()
{
    StoreSettings({{QStringLiteral("Proxy"), txtProxy->text()}});
    ApplyStoredProxy();
}

void Options::cobSqd_Click()
{
    const int index = cobSqd->currentIndex();
    // -1 comes from the reset while the list is filled and means no choice.
    if (index < 0)
        return;
    const short minutes = intervalChoice(index).minutes;
    // The updates follow the interval stored, never one that was not.
    if (!StoreSettings({{QStringLiteral("AutoUpdate"), int(minutes)}},
                       QStringLiteral("The automatic updates keep the interval stored before.")))
        return;
    // Nothing changes the running interval when the store fails, because of the return above.
    setUpdateInterval(minutes);
    if (g_timerHook)
        g_timerHook(UpdateInterval != 0);
}

void Options::cobStyle_Click()
{
    const int index = cobStyle->currentIndex();
    if (index < 0)
        return;
    // The stored "PicBar" is the list index itself.
    if (!StoreSettings({{QStringLiteral("PicBar"), index}}))
        return;
    if (g_skinHook)
        g_skinHook();
    else
        LoadBarSkin({});
    DoEvents();
}

void Options::cobVoice_Click()
{
    const int index = cobVoice->currentIndex();
    if (index < 0)
        return;
    HourglassPointer busy;
    SpeechEngine &speech = speechEngine();
    // Stops any speech in progress before the voice is switched.
    if (speech.isSpeaking())
        speech.stop();
    // The engine counts voices from 1 while the stored "VoiceMode" counts from 0, so the third
    // voice gives setVoiceMode(3) and stores 2.
    speech.setVoiceMode(index + 1);
    StoreSettings({{QStringLiteral("VoiceMode"), index}});
    DoEvents();
    DoEvents();
}

void Options::cmdSelect_Click(int Index)
{
    if (Index < 0 || Index >= SelectButtonCount)
        return;
    // Each button either ticks or clears all of its boxes, as its table entry says.
    const bool tick = selectButton(Index).ticks;
    for (int box : selectButtonBoxes(Index))
        chkUpdate[box]->setChecked(tick);
}

void Options::lblExc_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    // One flag for the three labels.
    ExcFlag = ExcFlag == 1 ? 0 : 1;
    for (int box : exchangeColumnBoxes(Index))
        chkUpdate[box]->setChecked(ExcFlag == 1);
}

void Options::Text1_LostFocus()
{
    QString text = Text1->text();
    // CheckDelay takes the text by reference; only when it reports the value bad does the field
    // get back the text it left.
    if (!CheckDelay(text, SplashDelayRule))
        Text1->setText(text);
}

void Options::Text2_LostFocus()
{
    QString text = Text2->text();
    if (!CheckDelay(text, SaverDelayRule))
        Text2->setText(text);
}

bool Options::CheckUpdateSelection()
{
    for (QCheckBox *box : chkUpdate) {
        if (box->isChecked())
            return true;
    }
    // When no box is ticked, box 0 is ticked for the user and OK stops, so the batch run always
    // has at least one update.
    chkUpdate[0]->setChecked(true);
    MsgBox(QStringLiteral("You have to select at least one option"), Msg::OKOnly + Msg::Information, QString());
    return false;
}

void Options::cmd_OK_Click()
{
    // Ignores a second OK while the form is already rolling away.
    if (isClosing(this))
        return;
    {
        HourglassPointer busy;
        if (!CheckUpdateSelection())
            return;
        // A delay that is no whole number in its range is never stored.
        QString splash = Text1->text();
        QString saver = Text2->text();
        // The splash delay is checked first, and a bad value stops OK before the saver delay is
        // checked, leaving the saver field unchanged.
        const bool splashOk = CheckDelay(splash, SplashDelayRule);
        Text1->setText(splash);
        if (!splashOk)
            return;
        const bool saverOk = CheckDelay(saver, SaverDelayRule);
        Text2->setText(saver);
        if (!saverOk)
            return;

        OptionsValues values;
        values.splashDelay = splash;
        values.saverDelay = saver;
        for (int box = 0; box < BatchBoxCount; ++box)
            values.update[box] = value(chkUpdate[box]);
        values.fractions = value(ChkNumeric[0]);
        values.volume = value(ChkNumeric[1]);
        values.page = CurPage;
        values.newsServer = txtNewsServ->text();
        values.emailServer = txtEmailServ->text();
        values.email = txtEmailAddress->text();
        // Taken before StoreOptions, so the comparison below sees whether storing changed how
        // prices and volumes are shown.
        const QString fractionsWere = ShowFractions, volumeWas = ShowVolume;
        // Not stored: said, and the window stays with the user's choices.
        const bool stored = StoreOptions(values);
        // Prices and volumes are shown the new way at once.
        if ((ShowFractions != fractionsWere || ShowVolume != volumeWas) && CurType == QLatin1String("Current"))
            FG_Current(FillTarget::MainGrid);
        // The busy scope ends before closeForm, so the pointer is back before the roll starts.
        if (!stored)
            return;
    }
    closeForm();
}

void Options::cmd_cancel_Click()
{
    closeForm();
}

void Options::reject()
{
    // Esc and the close box leave as Cancel does.
    cmd_cancel_Click();
}

void Options::closeForm()
{
    // Runs once per form; a second close while rolling does nothing.
    if (!beginClosing(this))
        return;
    RollWindow(this, 25);
    DoEvents();
    // Only the registered instance goes through UnloadOptions, which also clears g_options; any
    // other instance only disposes of itself.
    if (g_options == this) {
        UnloadOptions();
    } else {
        disposeWindow(this);
    }
    DoEvents();
}

void Options::cmdHelp_Click()
{
    OpenHelpTopic(1002, DataDir);
}

void Options::cmdEmpty_Click()
{
    EmptyCache();
}

void Options::cmdUpgrade_Click()
{
    // The check outlives this form should it be closed during the wait.
    const std::shared_ptr<VersionCheck> check = m_version;
    // The status callback checks this guard, so it writes nothing to a form that was deleted while
    // the check ran.
    QPointer<Options> self(this);
    bool newer = false;
    // The button waits meanwhile, as for any long action.
    activity().run(LongKind::VersionCheck, [&] {
        // newer is read only after activity().run returns.
        newer = check->run([self](const QString &status) {
            if (self)
                self->lblInfo->setText(status);
        });
    });
    if (newer) {
        // When a newer version exists, the form is unloaded before the upgrade window appears. The
        // upgrade's callback then loads a fresh form and shows it modeless.
        UnloadOptions();
        ShowUpgrade([] { LoadOptions().show(); });
    }
}

Options *optionsWindow()
{
    return liveWindow(g_options);
}

Options &LoadOptions()
{
    // Creates the form hidden and with no parent, and its constructor runs Form_Load.
    if (!liveWindow(g_options))
        g_options = new Options;
    return *g_options;
}

void UnloadOptions()
{
    Options *form = g_options;
    if (!form)
        return;
    // Cleared before disposing, so from then on optionsWindow returns nullptr and a later
    // LoadOptions builds a new form.
    g_options.clear();
    disposeWindow(form);
}

void ShowOptions(QWidget *owner, int tickerTop, int page)
{
    Options &form = LoadOptions();
    // The page is switched even when the form is already open.
    if (page >= 0)
        form.lblNav_Click(page);
    if (form.isVisible()) {
        // Already open: its own modal loop is running.
        form.raise();
        form.activateWindow();
        return;
    }
    if (owner)
        form.setParent(owner, form.windowFlags() | Qt::Dialog);
    // Measured as it will be shown: centred on the main window, 700 twips
    // below its ticker, and wholly on the screen even where the main window
    // is narrower than the form or stands at the screen's edge.
    form.ensurePolished();
    form.adjustSize();
    if (owner) {
        // Left is measured in owner's coordinates: an owner 800 pixels wide and a form 500 wide
        // give 150. Top converts tickerTop + 700 twips to pixels.
        const int left = (owner->width() - form.frameGeometry().width()) / 2;
        placeOnScreen(&form, owner->mapToGlobal(QPoint(left, Twips::toPixelsY(tickerTop + 700.0, owner))));
    }
    form.setModal(true);
    const YieldScope yielding;
    // Blocks until the form closes.
    form.exec();
}

bool OptionsBoxTicked(int box)
{
    // Any box outside 0..88 reads as unticked without loading the form.
    if (box < 0 || box >= BatchBoxCount)
        return false;
    // Loads the form hidden when needed, so this answers with the stored settings even when the
    // user never opened it.
    return LoadOptions().chkUpdate[box]->isChecked();
}

void setUpdateTimerHook(std::function<void(bool)> hook)
{
    // Replaces any hook already installed; an empty function removes it.
    g_timerHook = std::move(hook);
}

void setBarSkinHook(std::function<void()> hook)
{
    // Replaces any hook already installed; cobStyle_Click falls back to LoadBarSkin when it is
    // empty.
    g_skinHook = std::move(hook);
}
