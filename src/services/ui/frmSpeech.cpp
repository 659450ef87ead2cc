/*
 * A borderless tool window that reads text aloud through the shared speech engine, with the text
 * on a lighter plate above a bar of label buttons. speak puts the text both in the read-only box
 * and in the SpokenText cursor, hands the engine the part from the current sentence, and
 * followSpeaking sets which buttons are enabled from the engine's state. The engine's state
 * listener calls followSpeaking again later. One event filter turns hover, press and release on
 * the labels into lblNav_MouseMove and lblNav_Click by button index. The backdrop is read from the
 * screen before showing and rebuilt from the owner window after each move or resize. One window at
 * a time lives in g_speech: LoadSpeech creates it and UnloadSpeech disposes of it.
 */
#include "services/ui/frmSpeech.h"

#include "core/ErrorLog.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/DesktopSnapshot.h"
#include "core/ui/WindowEffects.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "platform/Speech.h"
#include "platform/Twips.h"
#include "platform/ui/WindowDisposal.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself when the window is destroyed, so a disposed window reads as not
// loaded.
QPointer<frmSpeech> g_speech;

// Left to right in the bar: the button index of each place.
constexpr int BarOrder[] = {5, 6, 3, 1, 0, 2, 4};
// Indexed by button index, the same order as lblNav. BarOrder only decides where each caption sits
// in the bar.
const char *const Captions[] = {"Resume", "Pause", "Stop", "Rewind", "Forward", "Close", "Hide"};

} // namespace

// A frameless window has no title bar, so moving it is done by the mouse handlers further down.
frmSpeech::frmSpeech(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSpeech"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(129, 217, 239));
    setPalette(p);
    setAutoFillBackground(true);

    TextToSpeech1 = new QPlainTextEdit(this);
    TextToSpeech1->setReadOnly(true);
    TextToSpeech1->setFrameShape(QFrame::NoFrame);
    // The text on a plate of its own: readable over any backdrop.
    TextToSpeech1->viewport()->setAutoFillBackground(true);
    QPalette plate = TextToSpeech1->palette();
    // lighter(125) makes the plate's base colour a quarter brighter than the window colour.
    plate.setColor(QPalette::Base, QColor(129, 217, 239).lighter(125));
    TextToSpeech1->setPalette(plate);
    lblWait = new QLabel(QStringLiteral("Please Wait.."), this);
    lblWait->hide();
    // followSpeaking shows this label whenever the engine reports it is not available.
    lblUnavailable = new QLabel(
        QStringLiteral("Speech is not available: no speech engine or sound output was found."), this);
    lblUnavailable->setWordWrap(true);
    lblUnavailable->setStyleSheet(QStringLiteral("QLabel { color: #800000; background: #ffffe0; padding: 2px; }"));
    lblUnavailable->hide();

    Picture1 = new QFrame(this);
    // Mouse tracking lets moves over the empty part of the bar reach the event filter, which hides
    // the marker there, even with no button pressed.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    // 255 twips converted to pixels, plus 4 pixels, fixes the bar's height.
    Picture1->setFixedHeight(Twips::toPixelsY(255, this) + 4);
    // The hover marker, a child of the bar: yellow, and green while a button is held down.
    Shape1 = new QFrame(Picture1);
    Shape1->setStyleSheet(QStringLiteral("background: #ffff00;"));
    Shape1->hide();
    // Filled with seven nulls first so that the loop can store each label at its button index even
    // though the labels are made in bar order. For example, the first place takes index 5, so
    // "Close" is leftmost and lands in lblNav[5].
    lblNav = QList<QLabel *>(7, nullptr);
    auto *bar = new QHBoxLayout(Picture1);
    bar->setContentsMargins(0, 0, 0, 0);
    for (int index : BarOrder) {
        auto *label = new QLabel(QString::fromLatin1(Captions[index]), Picture1);
        // The disabled style greys a label out, so followSpeaking's enabling is visible.
        label->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; padding: 0 4px; } QLabel:disabled { color: #808080; }"));
        label->setMouseTracking(true);
        label->installEventFilter(this);
        bar->addWidget(label);
        lblNav[index] = label;
    }
    bar->addStretch();
    // Resume starts disabled; followSpeaking decides it once the engine is asked.
    lblNav[0]->setEnabled(false);

    auto *all = new QVBoxLayout(this);
    // Margins of 240 twips on the left and 120 on top, and none on the right or bottom.
    all->setContentsMargins(Twips::toPixelsX(240, this), Twips::toPixelsY(120, this), 0, 0);
    all->addWidget(TextToSpeech1);
    all->addWidget(lblUnavailable);
    all->addWidget(lblWait, 0, Qt::AlignRight);
    all->addWidget(Picture1);
    resize(Twips::toPixelsX(4680, this), Twips::toPixelsY(3495, this));
    setMouseTracking(true);
    Form_Load();
    // The listener holds only a guarded pointer, so a call that arrives after the window is gone
    // does nothing.
    QPointer<frmSpeech> self(this);
    speechEngine().setStateListener([self] {
        if (self)
            self->followSpeaking();
    });
}

void frmSpeech::Form_Load()
{
    // The engine's display setting of the original control has no
    // counterpart here: nothing to set.
}

void frmSpeech::setVisible(bool visible)
{
    // The backdrop is read from the screen before the window covers it.
    if (visible && !isVisible())
        DesktopSnapshot(this, QColor(129, 217, 239));
    // The snapshot is taken only on the change from hidden to shown; calling show on a window
    // already visible would otherwise capture the window itself.
    QWidget::setVisible(visible);
}

void frmSpeech::speak(const QString &text)
{
    TextToSpeech1->setPlainText(text);
    spoken.setText(text);
    // After setText the cursor is at the first sentence, so the whole text is spoken.
    speechEngine().say(spoken.fromCurrent());
    // Called at once so the bar matches the engine without waiting for the listener.
    followSpeaking();
}

void frmSpeech::followSpeaking()
{
    // With nothing to hear the window says so, and offers only Close and Hide.
    SpeechEngine &engine = speechEngine();
    const bool available = engine.available();
    // Speaking counts only when the engine is available, so an unavailable engine disables Pause,
    // Stop, Rewind, Forward and Resume alike.
    const bool speaking = available && engine.isSpeaking();
    lblUnavailable->setVisible(!available);
    lblNav[0]->setEnabled(available && !speaking);
    for (int i : {1, 2, 3, 4})
        lblNav[i]->setEnabled(speaking);
}

void frmSpeech::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A hidden window is left alone; setVisible takes a fresh snapshot when it is shown again.
    if (isVisible())
        retakeBackdrop();
}

void frmSpeech::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        retakeBackdrop();
}

void frmSpeech::retakeBackdrop()
{
    // The screen under a shown window holds the window itself: the backdrop
    // is drawn from the window it stands over (white, which the tint turns
    // into the plain colour, elsewhere).
    const QColor tint(129, 217, 239);
    QImage under(size(), QImage::Format_RGB32);
    under.fill(Qt::white);
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        // For a window, pos() is in screen coordinates, the same space as the owner's mapToGlobal.
        // For example, mine at (100,100) 200×100 and theirs at (0,0) 150×150 give a common area at
        // (100,100) of 50×50. That area is grabbed from the owner at (100,100) and drawn at (0,0)
        // of under.
        const QRect mine(pos(), size());
        const QRect theirs(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        const QRect common = mine & theirs;
        if (!common.isEmpty()) {
            QPainter p(&under);
            p.drawPixmap(common.topLeft() - mine.topLeft(),
                         owner->grab(QRect(common.topLeft() - theirs.topLeft(), common.size())));
        }
    }
    // The whole image, white parts included, is tinted with the window colour and becomes the
    // window brush, which autoFillBackground paints.
    const QPixmap backdrop = QPixmap::fromImage(tintedByAnd(under, tint));
    setProperty("backdrop", backdrop);
    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(backdrop));
    setPalette(p);
}

void frmSpeech::lblNav_Click(int Index)
{
    SpeechEngine &engine = speechEngine();
    switch (Index) {
    case 0: engine.resume(); break;
    case 1: engine.pause(); break;
    case 2: engine.stop(); break;
    case 3:
        // Rewind and Forward move the SpokenText cursor, and the engine is then given the text
        // from that sentence on.
        spoken.rewind();
        engine.say(spoken.fromCurrent());
        break;
    case 4:
        spoken.forward();
        engine.say(spoken.fromCurrent());
        break;
    case 5:
        // Close goes on only if beginClosing allows it.
        if (!beginClosing(this))
            return;
        engine.stop();
        // Pending events run after stop and again after the roll, before the window is disposed.
        DoEvents();
        RollWindow(this, 25);
        DoEvents();
        UnloadSpeech();
        // Returns at once: the window is being disposed, so neither the error check nor
        // followSpeaking may touch it.
        return;
    // Hiding leaves the window loaded and does not stop the engine.
    case 6: hide(); break;
    default: return;
    }
    // A non-zero error is shown in upper-case hex (255 reads "FF"). It is logged and ends the
    // window, and the return keeps followSpeaking off the disposed widgets.
    if (const int error = engine.lastError()) {
        MsgBox(QStringLiteral("Error using speech engine, ") + QString::number(error, 16).toUpper());
        ErrorTrap(QStringLiteral("Error using speech engine"), float(error), QString::fromLatin1(ErrSource),
                  QStringLiteral("frmSpeech_lblNav_Click"), false);
        UnloadSpeech();
        return;
    }
    followSpeaking();
}

void frmSpeech::lblNav_MouseMove(int Index)
{
    const QRect at = lblNav[Index]->geometry();
    // The marker already over this label is left as it is, so each pixel of movement does not redo
    // the geometry and event pass.
    if (Shape1->isVisible() && Shape1->x() == at.x())
        return;
    Shape1->setGeometry(at.x(), 0, at.width(), Picture1->height());
    Shape1->show();
    // The marker is lowered behind its sibling labels so their text stays on top.
    Shape1->lower();
    DoEvents();
}

bool frmSpeech::eventFilter(QObject *watched, QEvent *event)
{
    // Every slot of lblNav holds a label after construction, so a watched object that is not one
    // of them, including the null from a failed cast, gives -1.
    const int index = lblNav.indexOf(qobject_cast<QLabel *>(watched));
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::MouseMove: lblNav_MouseMove(index); break;
        case QEvent::MouseButtonPress: Shape1->setStyleSheet(QStringLiteral("background: #00ff00;")); break;
        case QEvent::MouseButtonRelease:
            Shape1->setStyleSheet(QStringLiteral("background: #ffff00;"));
            // A release is always consumed, but it acts only on an enabled label.
            if (lblNav[index]->isEnabled())
                lblNav_Click(index);
            return true;
        default: break;
        }
    } else if (watched == Picture1 && event->type() == QEvent::MouseMove) {
        // The pointer is on the bar but off every label.
        Shape1->hide();
    }
    return QWidget::eventFilter(watched, event);
}

// Dragged anywhere on its background, the window moves.
void frmSpeech::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset from the window's corner to the pointer. With the pointer at (500,300) and
        // the window at (450,280) it is (50,20), so a pointer at (600,400) moves the window to
        // (550,380).
        m_dragFrom = event->globalPosition().toPoint() - pos();
    }
}

void frmSpeech::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragFrom);
    else if (Shape1->isVisible())
        Shape1->hide();
}

void frmSpeech::mouseReleaseEvent(QMouseEvent *)
{
    // Any button's release ends a drag.
    m_dragging = false;
}

frmSpeech *speechWindow()
{
    return liveWindow(g_speech);
}

frmSpeech *LoadSpeech(QWidget *owner)
{
    // The owner is used only when a window is created; a live window is returned as it is.
    if (!liveWindow(g_speech))
        g_speech = new frmSpeech(owner);
    return g_speech;
}

void UnloadSpeech()
{
    frmSpeech *w = g_speech;
    if (!w)
        return;
    // The pointer is cleared before disposal, so speechWindow reads null during it and a second
    // UnloadSpeech returns early.
    g_speech.clear();
    disposeWindow(w);
}
