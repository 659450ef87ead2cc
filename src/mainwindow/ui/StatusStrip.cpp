// The main window's bottom strip: the label menu bar, the status panels
// and the caption, each text paced to the frames the eye sees.
#include "mainwindow/ui/StatusStrip.h"

#include "mainwindow/ui/frmMain.h"

#include "core/Activity.h"
#include "core/SharedState.h"
#include "core/ui/CommandActions.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "reports/ui/SummaryOpt.h"
#include "retrieval/ui/Options.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// An update sends the status panel several texts per page; a new one is
// drawn at most once a frame (25 a second), the last of a burst at the end
// of its frame, which is sooner than the eye tells.
constexpr int FrameMs = 40;

// Shows a text at most once a frame: a text asked for a frame or more after
// the last one shown is shown at once, one asked sooner at the end of that
// frame (the last of a burst wins).
class Pacer : public QObject
{
public:
    Pacer(QObject *parent, std::function<void()> show) : QObject(parent), m_apply(std::move(show))
    {
        m_flush.setSingleShot(true);
        connect(&m_flush, &QTimer::timeout, this, &Pacer::show);
    }

    void request()
    {
        if (m_flush.isActive())
            return;
        const qint64 since = m_shown.isValid() ? m_shown.elapsed() : FrameMs;
        if (since >= FrameMs)
            show();
        else
            m_flush.start(int(FrameMs - since));
    }

    void show()
    {
        m_flush.stop();
        m_shown.start();
        m_apply();
    }

private:
    std::function<void()> m_apply;
    QTimer m_flush;
    QElapsedTimer m_shown;
};

int g_scrollStepMs = 150;
// Steps a cut text rests at its beginning before it moves on.
constexpr int RestSteps = 12;
const QString ScrollGap = QStringLiteral("     ");

// A status text wider than its panel moves through it, a character a step,
// after a rest at its beginning: all of it passes where the user reads it
// (a run's closing report, a mail that did not go and why). What shows is
// cut to the panel, an ellipsis where more follows, so it never reaches the
// task counter. A text that fits stands still.
class StatusScroll : public QObject
{
public:
    explicit StatusScroll(ClickLabel *panel) : QObject(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("statusScroll"));
        connect(&m_step, &QTimer::timeout, this, &StatusScroll::step);
        panel->installEventFilter(this);
    }

    void show(const QString &text)
    {
        m_text = text;
        m_offset = 0;
        m_rest = RestSteps;
        fit();
    }

    // The panel's width changed (the window, the counter beside it): the
    // text is cut again where it stands, or stands whole now it fits.
    void fit()
    {
        const bool cut = !fits(m_text);
        m_panel->setToolTip(cut ? m_text : QStringLiteral("Status"));
        if (cut) {
            if (!m_step.isActive())
                m_step.start(g_scrollStepMs);
        } else {
            m_step.stop();
            m_offset = 0;
            m_rest = RestSteps;
        }
        showFrom(m_offset);
    }

private:
    bool fits(const QString &text) const
    {
        return m_panel->fontMetrics().horizontalAdvance(text) <= m_panel->contentsRect().width();
    }

    // What the panel has room for from offset on, cut with an ellipsis
    // where more follows: nothing is drawn past the panel's right edge.
    void showFrom(qsizetype offset)
    {
        const QString round = m_text + ScrollGap;
        const QString from = offset == 0 ? m_text : (round + m_text).mid(offset);
        m_panel->setText(fits(from) ? from
                                    : m_panel->fontMetrics().elidedText(from, Qt::ElideRight,
                                                                        m_panel->contentsRect().width()));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_panel && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

    void step()
    {
        if (m_rest > 0) {
            --m_rest;
            return;
        }
        const QString round = m_text + ScrollGap;
        m_offset = (m_offset + 1) % round.size();
        if (m_offset == 0)
            m_rest = RestSteps;
        showFrom(m_offset);
    }

    ClickLabel *m_panel;
    QTimer m_step;
    QString m_text;
    qsizetype m_offset = 0;
    int m_rest = 0;
};

// The status panel shows its text before the task counter, moving through
// it when it is wider (the whole text is its tooltip then too); the
// movement stops when the window is made wide enough.
Pacer *statusPacer(ClickLabel *panel)
{
    // The last one asked for is kept at hand: a run asks several times a page.
    static QPointer<ClickLabel> lastPanel;
    static QPointer<Pacer> last;
    if (last && lastPanel == panel)
        return last;
    auto *pacer = panel->findChild<Pacer *>(QStringLiteral("statusPacer"), Qt::FindDirectChildrenOnly);
    lastPanel = panel;
    if (pacer)
        return last = pacer;
    auto *scroll = new StatusScroll(panel);
    pacer = new Pacer(panel, [panel, scroll] { scroll->show(panel->fullText()); });
    pacer->setObjectName(QStringLiteral("statusPacer"));
    return last = pacer;
}

// The caption an update sets for every page, paced as the status panel is.
class CaptionPacer : public Pacer
{
public:
    explicit CaptionPacer(QWidget *window) : Pacer(window, [this, window] { window->setWindowTitle(text); }) {}
    QString text;
};

CaptionPacer *captionPacer(QWidget *window)
{
    static QPointer<QWidget> lastWindow;
    static QPointer<CaptionPacer> last;
    if (last && lastWindow == window)
        return last;
    auto *pacer = window->findChild<CaptionPacer *>(QStringLiteral("captionPacer"), Qt::FindDirectChildrenOnly);
    if (!pacer) {
        pacer = new CaptionPacer(window);
        pacer->setObjectName(QStringLiteral("captionPacer"));
        pacer->text = window->windowTitle();
    }
    lastWindow = window;
    return last = pacer;
}

// While a run goes on (the Update button reads "Stop") the window
// is drawn at most once a frame: its pages, captions, panels, grid rows and
// tree selection change many times a frame, and a yield would draw each.
class PaintPacer : public QObject
{
public:
    explicit PaintPacer(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("paintPacer"));
        m_flush.setSingleShot(true);
        connect(&m_flush, &QTimer::timeout, this, [this] {
            m_passNext = true;
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest));
        });
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::UpdateRequest)
            return false;
        if (m_passNext || !activity().updateRunning() || !m_drawn.isValid() ||
            m_drawn.elapsed() >= FrameMs) {
            m_passNext = false;
            m_drawn.start();
            return false;
        }
        if (!m_flush.isActive())
            m_flush.start(int(FrameMs - m_drawn.elapsed()));
        return true; // drawn at the end of the frame, with whatever changed meanwhile
    }

private:
    QWidget *m_window;
    QTimer m_flush;
    QElapsedTimer m_drawn;
    bool m_passNext = false;
};

void pacePainting(QWidget *window)
{
    static QPointer<QWidget> paced; // the window last found paced
    if (paced == window)
        return;
    if (!window->findChild<PaintPacer *>(QStringLiteral("paintPacer"), Qt::FindDirectChildrenOnly))
        new PaintPacer(window);
    paced = window;
}

} // namespace

namespace {
// The label bar, by index: caption, tooltip, Left and Width in twips inside
// the strip; every label stands at Top 35 and is 195 twips high.
struct BarLabel
{
    const char *caption;
    const char *tip;
    int left;
    int width;
};
const BarLabel BarLabels[] = {
    {"Start", "Click here to begin (Alt S or F3)", 0, 1095},
    {"Groups", "Double click to modify (Alt G or F2)", 1200, 1000},
    {"Chat", "Chat With Other Person (Alt H)", 2280, 1000},
    {"Adviser", "Get up-to-date with Brindlewick analysts Free Tip (Alt A)", 3360, 1000},
    {"Summary", "Generate Stock Summary Report (Alt M)", 4440, 1005},
    {"Reports", "Generate and Export Reports (Alt R)", 5520, 1005},
    {"", "Status", 6885, 2100},
    {"", "Tasks", 8955, 570},
};

// White on black at rest, grey while disabled (the set's label during a
// run); the bar's own small font, so a caption fits its label.
void setBarLabelLook(QWidget *label)
{
    setColors(label, Qt::white, Qt::black);
    QPalette p = label->palette();
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(p);
}
constexpr int BarFontPixels = 11;
} // namespace

StatusStrip::StatusStrip(frmMain &window) : m_w(window)
{
    // The black strip along the bottom: label menu bar and status panels.
    StatusBar1 = new PictureBox(&m_w);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setBackColor(Qt::black);
    placeInTwips(&m_w, StatusBar1, 0, 6090, 9480, 285);
    Rect = new QFrame(StatusBar1);
    Rect->setObjectName(QStringLiteral("Rect"));
    Rect->setFrameShape(QFrame::Box);
    setColors(Rect, QColor(0x00, 0xff, 0x00));
    Rect->setVisible(false);
    Rect->setProperty("ControlType", QStringLiteral("Shape"));
    // The frame is only a look: the press and the click go to the label under it.
    Rect->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < 8; ++i) {
        auto *label = new ClickLabel(StatusBar1);
        label->setObjectName(QStringLiteral("Panel1%1").arg(i));
        label->setText(QString::fromLatin1(BarLabels[i].caption));
        label->setToolTip(QString::fromLatin1(BarLabels[i].tip));
        setBarLabelLook(label);
        QFont font = label->font();
        font.setPixelSize(BarFontPixels);
        label->setFont(font);
        label->setAlignment(i < 6 ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft);
        placeInTwips(&m_w, label, BarLabels[i].left, 35, BarLabels[i].width, 195);
        label->setProperty("Tag", QStringLiteral("@TLW")); // the text's height whatever the window's
        Panel1 << label;
        connect(label, &ClickLabel::Click, this, [this, i] { Panel1_Click(i); });
        if (i == 1) { // the set's label: a double click opens the set editor; both wait while an Update runs
            connect(label, &ClickLabel::DblClick, this, [] { commands().trigger(Command::Stocks); });
            commands().follow(label, Command::Stocks);
        }
        if (i <= 5) {
            label->setMouseTracking(true);
            connect(label, &ClickLabel::MouseDown, this, [this, i](int button) { Panel1_MouseDown(i, button); });
            connect(label, &ClickLabel::MouseMove, this, [this, i] { Panel1_MouseMove(i); });
            connect(label, &ClickLabel::MouseUp, this, [this] { Panel1_MouseUp(); });
        }
    }
    connect(StatusBar1, &PictureBox::MouseMove, this, [this] { StatusBar1_MouseMove(); });

    commands().define(Command::Start, this, [this](const CommandArg &) { m_w.menus().popupStart(labelCorner(0)); });
    // Its label takes no click during a run; its keys do, and a set chosen then is refused.
    commands().define(Command::SetMenu, this, [this](const CommandArg &) { m_w.menus().popupSets(labelCorner(1)); });
    commands().define(Command::Chat, this, [](const CommandArg &) {
        MsgBox(QStringLiteral("This option will be available in the next coming version, stay tune!"),
               Msg::Information, QStringLiteral(" Coming Soon.."));
    });
    commands().define(Command::Adviser, this,
                      [this](const CommandArg &) { ShowAdviser(&m_w, m_w.ticker().top(), adviserServiceBox()); });
    commands().define(Command::Summary, this, [this](const CommandArg &) {
        if (CurSymbol.isEmpty())
            MsgBox(QStringLiteral("You have to select stock first.\r\n(Select one of the symbols in the upper tree, "
                                  "under the first item.)"),
                   Msg::Information, QStringLiteral("Unselected Stock"));
        else
            ShowSummaryOpt(&m_w, labelCorner(4));
    });
    commands().define(Command::Reports, this, [this](const CommandArg &) { m_w.menus().popupReports(labelCorner(5)); });
}

QPoint StatusStrip::labelCorner(int i) const
{
    return Panel1[i]->mapToGlobal(QPoint(0, 0));
}

void StatusStrip::hideHoverFrame()
{
    Rect->hide();
}

void StatusStrip::showSetName(const QString &name)
{
    Panel1[1]->setText(name);
}

QString StatusStrip::setName() const
{
    return Panel1[1]->text();
}

void StatusStrip::setScrollStep(int ms)
{
    g_scrollStepMs = qMax(1, ms);
}

QString StatusStrip::caption() const
{
    const auto *pacer = m_w.findChild<CaptionPacer *>(QStringLiteral("captionPacer"), Qt::FindDirectChildrenOnly);
    return pacer ? pacer->text : m_w.windowTitle();
}

void StatusStrip::setCaption(const QString &text)
{
    pacePainting(&m_w);
    CaptionPacer *pacer = captionPacer(&m_w);
    pacer->text = text;
    pacer->request();
}

void StatusStrip::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= Panel1.size() || !Panel1[index])
        return;
    ClickLabel *panel = Panel1[index];
    if (index != 6) {
        panel->setText(text);
        if (index == 7)
            placeStatusPanels();
        return;
    }
    pacePainting(&m_w);
    panel->setFullText(text);
    statusPacer(panel)->request();
}

void StatusStrip::placeAfterResize()
{
    // The label bar's hover frame stays on its label as the labels move.
    if (m_frameLabel >= 0 && m_frameLabel < Panel1.size())
        Rect->setGeometry(Panel1[m_frameLabel]->geometry());
}

void StatusStrip::refitStatusText()
{
    setPanelText(6, Panel1[6]->property("fullText").toString());
}

void StatusStrip::placeStatusPanels()
{
    // The task counter keeps its designed share of the strip at the strip's
    // right end, more when its text needs it; the status panel ends a small
    // gap before it, whatever the window's width.
    ClickLabel *status = Panel1[6];
    ClickLabel *counter = Panel1[7];
    const int strip = StatusBar1->width();
    const int gap = counter->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int designed = qRound(strip * BarLabels[7].width / DesignWidth);
    const int needed = counter->fontMetrics().horizontalAdvance(counter->text()) + 2 * counter->margin() + gap;
    const int width = std::min(std::max(designed, needed), strip);
    counter->setGeometry(strip - width, counter->y(), width, counter->height());
    status->setGeometry(status->x(), status->y(), std::max(0, counter->x() - gap - status->x()), status->height());
}

void StatusStrip::fitSmallest(double &rx, double &ry) const
{
    // Each menu label of the bar holds its caption; the strip holds the labels.
    for (int i = 0; i < 6; ++i) {
        const double needed = Panel1[i]->fontMetrics().horizontalAdvance(QString::fromLatin1(BarLabels[i].caption)) + 2.0;
        rx = std::max(rx, needed / (BarLabels[i].width / Twips::perPixelX(&m_w)));
    }
    ry = std::max(ry, (Panel1[0]->y() + Panel1[0]->height()) / (285 / Twips::perPixelY(&m_w)));
}

void StatusStrip::StatusBar1_MouseMove()
{
    Rect->hide();
}

bool StatusStrip::holdsLabel(QObject *watched) const
{
    return watched == StatusBar1 || Panel1.indexOf(qobject_cast<ClickLabel *>(watched)) >= 0;
}

// The label bar's looks: black on green while pressed, the frame over the
// label under the pointer, white on black again on release.
void StatusStrip::Panel1_MouseDown(int Index, int Button)
{
    if (Button != VbMouse::Right && Index <= 5)
        setColors(Panel1[Index], Qt::black, QColor(0x00, 0xff, 0x00));
}

void StatusStrip::Panel1_MouseMove(int Index)
{
    // The frame moves only onto another label: back on the label it was
    // last put over, it stays as it is (hidden after leaving over the strip).
    if (Index > 5 || Index == m_frameLabel)
        return;
    m_frameLabel = Index;
    Rect->setGeometry(Panel1[Index]->geometry());
    Rect->show();
    Rect->raise();
    Panel1[Index]->unsetCursor();
}

void StatusStrip::Panel1_MouseUp()
{
    Rect->hide();
    ResetPanelColors();
}

void StatusStrip::ResetPanelColors()
{
    for (ClickLabel *label : std::as_const(Panel1))
        setBarLabelLook(label);
}

void StatusStrip::Panel1_Click(int index)
{
    emit m_w.labelMenuRun(index);
    if (index >= 0 && index <= 5)
        commands().trigger(labelCommand(index));
}

frmAdviser::ServiceBox StatusStrip::adviserServiceBox()
{
    // The settings window's box of the weekly adviser service.
    constexpr int AdviserBox = 19;
    return {[] { return LoadOptions().chkUpdate[AdviserBox]->isChecked(); },
            [](bool ticked) { LoadOptions().chkUpdate[AdviserBox]->setChecked(ticked); }};
}
