#include "mainwindow/ui/frmMain.h"

#include "platform/ui/PictureBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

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

// While a run goes on (the first toolbar caption reads "Stop") the window
// is drawn at most once a frame: its pages, captions, panels, grid rows and
// tree selection change many times a frame, and a yield would draw each.
class PaintPacer : public QObject
{
public:
    PaintPacer(QWidget *window, const QLabel *runCaption) : QObject(window), m_window(window), m_runCaption(runCaption)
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
        if (m_passNext || m_runCaption->text() != QLatin1String("Stop") || !m_drawn.isValid() ||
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
    const QLabel *m_runCaption;
    QTimer m_flush;
    QElapsedTimer m_drawn;
    bool m_passNext = false;
};

void pacePainting(QWidget *window, const QLabel *runCaption)
{
    static QPointer<QWidget> paced; // the window last found paced
    if (!runCaption || paced == window)
        return;
    if (!window->findChild<PaintPacer *>(QStringLiteral("paintPacer"), Qt::FindDirectChildrenOnly))
        new PaintPacer(window, runCaption);
    paced = window;
}

} // namespace

void frmMain::setStatusScrollStep(int ms)
{
    g_scrollStepMs = qMax(1, ms);
}

QString frmMain::caption() const
{
    const auto *pacer = findChild<CaptionPacer *>(QStringLiteral("captionPacer"), Qt::FindDirectChildrenOnly);
    return pacer ? pacer->text : windowTitle();
}

void frmMain::setCaption(const QString &text)
{
    pacePainting(this, lblDesc.value(0));
    CaptionPacer *pacer = captionPacer(this);
    pacer->text = text;
    pacer->request();
}

void frmMain::setPanelText(int index, const QString &text)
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
    pacePainting(this, lblDesc.value(0));
    panel->setFullText(text);
    statusPacer(panel)->request();
}

void frmMain::endBatchRun()
{
    StopUpdate();
}
