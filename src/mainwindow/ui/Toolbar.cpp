/*
 * Builds the toolbar beside the working area: seven picture buttons, each with a caption under it,
 * inside one frame. A click on a button or on its caption goes through Picture1_Click to the
 * command that toolbarCommand gives for that index. The faces swap between loaded pictures: B1 at
 * rest, B2 pressed, B3 hot and B4 running. The caption of the Update command drives the first
 * button, and running() reads that caption back as the run state. ToolbarHot is set on the first
 * move over a button and cleared by restFaces, which frmMain calls when the pointer moves over the
 * window or the bar. fitSmallest feeds frmMain's minimum size, and placeButtons is called on each
 * resize.
 */
#include "mainwindow/ui/Toolbar.h"

#include "mainwindow/ui/frmMain.h"

#include "core/ui/CommandActions.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "portfolio/ui/StkSet.h"
#include "retrieval/ui/Options.h"
#include "services/ui/News.h"
#include "webqueries/ui/Scr.h"

#include <QAction>
#include <QApplication>
#include <cmath>
#include <QFrame>
#include <QMenu>

namespace {
// Both tables are indexed by button position 0 to 6, the same index the loop below passes to
// toolbarCommand and Picture1_Click.
const char *const ToolbarCaptions[] = {"Update", "Ticker", "Zedero", "Zoom", "Stocks", "Screen", "Setting"};
const char *const ToolbarTips[] = {"Connect to the Internet and update data (Alt U or F4)",
                                   "Ticker (Alt T)",
                                   "Read Latest Zedero (Alt O)",
                                   "Zoom Data Sheet (Alt Z)",
                                   "Manage Stocks (Alt S)",
                                   "Show Screen (Alt C)",
                                   "Stocks and Program Options (Alt N)"};
} // namespace

Toolbar::Toolbar(frmMain &window) : m_w(window)
{
    // Toolbar to the right of the working area.
    frmButtom = new QFrame(&m_w);
    frmButtom->setObjectName(QStringLiteral("frmButtom"));
    frmButtom->setMouseTracking(true);
    frmButtom->setAutoFillBackground(true);
    // The bar's background takes the application's Base colour, so it stands apart from the main
    // window's own dark Window colour.
    QPalette bp = frmButtom->palette();
    bp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    frmButtom->setPalette(bp);
    // In twips: left 8040, top 600, 1335 wide and 5415 tall.
    placeInTwips(&m_w, frmButtom, 8040, 600, 1335, 5415);
    for (int i = 0; i < 7; ++i) {
        auto *button = new PictureBox(frmButtom);
        button->setObjectName(QStringLiteral("Picture1%1").arg(i));
        button->setPicture(LoadResPicture(QStringLiteral("B1")));
        button->setToolTip(QString::fromLatin1(ToolbarTips[i]));
        // Tab reaches the buttons too (the stock-set editor has no key of
        // its own): Space or Enter presses the one that has the focus.
        button->setFocusPolicy(Qt::TabFocus);
        // Each button sits 760 twips below the one before it. For example, button 6 has its top at
        // 90 + 4560 = 4650 and its bottom at 5025, inside the 5415-twip frame.
        placeInTwips(&m_w, button, 292, 90 + 760 * i, 750, 375);
        Picture1 << button;
        connect(button, &PictureBox::Click, this, [this, i] { Picture1_Click(i); });
        connect(button, &PictureBox::MouseDown, this, [this, i] { Picture1_MouseDown(i); });
        connect(button, &PictureBox::MouseUp, this, [this, i] { Picture1_MouseUp(i); });
        connect(button, &PictureBox::MouseMove, this, [this, i] { Picture1_MouseMove(i); });
        auto *caption = new ClickLabel(frmButtom);
        caption->setObjectName(QStringLiteral("lblDesc%1").arg(i));
        caption->setText(QString::fromLatin1(ToolbarCaptions[i]));
        caption->setAlignment(Qt::AlignCenter);
        setColors(caption, QColor(0x80, 0x80, 0x80));
        // The caption's top is 390 twips below its button's top, 15 twips under the 375-twip
        // picture, and it spans the whole width of the bar.
        placeInTwips(&m_w, caption, 0, 90 + 760 * i + 390, 1335, 240);
        lblDesc << caption;
        // A click on the caption acts exactly like a click on its button.
        connect(caption, &ClickLabel::Click, this, [this, i] { Picture1_Click(i); });
        commands().follow(button, toolbarCommand(i));
    }
    // The caption and face change with the Update command's caption only.
    QAction *update = commands().action(Command::Update);
    // Only a change of caption matters here. A change to the action that leaves lblDesc[0] already
    // equal to its text is ignored, and any caption other than "Stop" puts the button back at
    // rest.
    connect(update, &QAction::changed, this, [this, update] {
        if (lblDesc[0]->text() != update->text())
            showRunning(update->text() == QLatin1String("Stop"));
    });
    // The changed signal only reports later changes, so a run already under way when the toolbar
    // is made is shown here.
    if (update->text() == QLatin1String("Stop"))
        showRunning(true);

    // The ticker menu opens just under the Ticker button (index 1), at its bottom-left corner in
    // screen coordinates.
    commands().define(Command::Ticker, this, [this](const CommandArg &) {
        m_w.ticker().popupMenu(Picture1[1]->mapToGlobal(QPoint(0, Picture1[1]->height())));
    });
    commands().define(Command::News, this, [this](const CommandArg &) { ShowNews(&m_w); });
    commands().define(Command::Zoom, this, [this](const CommandArg &) { m_w.grid().Zoom_FG(); });
    commands().define(Command::Stocks, this, [this](const CommandArg &) { ShowStkSet(&m_w); });
    // The Screen and Settings windows are placed using the ticker's top in twips.
    commands().define(Command::Screen, this, [this](const CommandArg &) { ShowScr(&m_w, m_w.ticker().top()); });
    commands().define(Command::Setting, this, [this](const CommandArg &) { ShowOptions(&m_w, m_w.ticker().top()); });
}

void Toolbar::Picture1_Click(int index)
{
    // The signal goes out for any index, but a command is triggered only for an index that has a
    // button. frmMain's keyboard shortcuts also arrive through this method.
    emit m_w.toolbarRun(index);
    if (index >= 0 && index < Picture1.size())
        commands().trigger(toolbarCommand(index));
}

void Toolbar::Picture1_MouseDown(int Index)
{
    // B2 is the pressed face; the release in Picture1_MouseUp puts back the rest face B1.
    Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B2")));
}

void Toolbar::Picture1_MouseUp(int Index)
{
    Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B1")));
}

void Toolbar::Picture1_MouseMove(int Index)
{
    // During a run the first button keeps its B4 running face instead of turning hot.
    if (Index == 0 && running())
        return;
    // Only the first move after a rest changes a face. ToolbarHot then stays true until restFaces
    // clears it.
    if (!ToolbarHot) {
        Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B3")));
        ToolbarHot = true;
    }
}

void Toolbar::restFaces()
{
    if (!ToolbarHot)
        return;
    // Starting at 1 during a run leaves the first button's Stop face alone.
    const int first = running() ? 1 : 0;
    for (int i = first; i <= 6; ++i)
        Picture1[i]->setPicture(LoadResPicture(QStringLiteral("B1")));
    ToolbarHot = false;
}

bool Toolbar::running() const
{
    // The run state is read from the caption that showRunning writes; no separate flag is kept.
    return lblDesc[0]->text() == QLatin1String("Stop");
}

void Toolbar::showRunning(bool running)
{
    lblDesc[0]->setText(running ? QStringLiteral("Stop") : QStringLiteral("Update"));
    Picture1[0]->setPicture(LoadResPicture(running ? QStringLiteral("B4") : QStringLiteral("B1")));
}

bool Toolbar::isBar(const QObject *watched) const
{
    return watched == frmButtom;
}

void Toolbar::fitSmallest(double &rx, double &ry) const
{
    // Each picture and the caption under it fit the step to the next.
    const auto atLeast = [](double &ratio, double needed, double designed) { ratio = std::max(ratio, needed / designed); };
    // The 760-twip step in pixels. At 15 twips per pixel it is about 50.7, and the 1335-twip width
    // below is 89.
    const double step = 760 / Twips::perPixelY(&m_w);
    const double width = 1335 / Twips::perPixelX(&m_w);
    // The first button's current picture and one caption line must fit in a step. For example, 25
    // + 1 + 16 = 42 pixels over 50.7 raises ry to about 0.83.
    atLeast(ry, Picture1[0]->picture().height() + 1 + lblDesc[0]->fontMetrics().height(), step);
    // Each caption plus 2 pixels must fit the bar's width. At 15 twips per pixel, a 50-pixel
    // caption needs 52 / 89, about 0.58.
    for (const ClickLabel *caption : lblDesc)
        atLeast(rx, caption->fontMetrics().horizontalAdvance(caption->text()) + 2.0, width);
}

void Toolbar::placeButtons()
{
    for (int i = 0; i < Picture1.size(); ++i) {
        PictureBox *button = Picture1[i];
        // A button with no picture keeps its current widget size.
        const QSize face = button->picture().isNull() ? button->size() : button->picture().size();
        // The button is centred across the scaled bar and keeps the top that scaling gave it.
        button->setGeometry((frmButtom->width() - face.width()) / 2, button->y(), face.width(), face.height());
        // The caption starts one pixel below the button, spans the full bar width and is one font
        // line tall.
        lblDesc[i]->setGeometry(0, button->y() + button->height() + 1, frmButtom->width(),
                                lblDesc[i]->fontMetrics().height());
    }
}
