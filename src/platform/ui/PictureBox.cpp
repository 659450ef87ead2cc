/*
 * Turns Qt mouse and key input into integer button, shift and key codes and a cursor choice, and
 * implements two widgets that report input through MouseDown, MouseMove, MouseUp, Click and
 * DblClick signals. PictureBox paints, in order, a back colour, an optional picture (stretched or
 * at the origin), a drawing surface, a border and a focus frame. The surface is a transparent
 * pixmap made on first use and kept at the widget's size across resizes. PictureBox reports
 * coordinates in pixels or through Twips according to its scale mode; ClickLabel always converts.
 * A Click needs a left press and a left release inside the widget, with no double click between
 * them.
 */
#include "platform/ui/PictureBox.h"

#include "platform/Twips.h"
#include "platform/ui/PlainToolTip.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

// Only the left, right and middle buttons map; any other button gives 0.
int VbMouse::buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return Left;
    case Qt::RightButton:
        return Right;
    case Qt::MiddleButton:
        return Middle;
    default:
        return 0;
    }
}

// ORs the held buttons together, since several may be down during a move.
int VbMouse::buttonsOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? Left : 0) | (buttons & Qt::RightButton ? Right : 0)
           | (buttons & Qt::MiddleButton ? Middle : 0);
}

// Classic virtual key code of a Qt key; 0 for keys the program never asks about.
int VbMouse::keyCodeOf(int key)
{
    // Letters and digits keep their Qt value, which is their ASCII code: Key_A gives 65.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Function keys count up from 112: F1 gives 112, F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Asterisk: return 106;
    default: return 0;
    }
}

// Only Shift, Control and Alt are reported; Meta and the keypad flag are dropped.
int VbMouse::shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftKey : 0) | (modifiers & Qt::ControlModifier ? CtrlKey : 0)
           | (modifiers & Qt::AltModifier ? AltKey : 0);
}

// Values not listed, 0 and 4 among them, fall back to the arrow; 99 takes the cursor the caller
// passes.
QCursor cursorForPointer(int mousePointer, const QCursor &mouseIcon)
{
    switch (mousePointer) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case 99:
        return mouseIcon;
    default:
        return Qt::ArrowCursor;
    }
}

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true); // moves are reported without a button held, too
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void PictureBox::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void PictureBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void PictureBox::setScaleMode(int mode)
{
    // Any value other than Pixels is stored as Twips.
    m_scaleMode = mode == Pixels ? Pixels : Twips;
}

double PictureBox::toScaleX(double px) const
{
    return m_scaleMode == Pixels ? px : Twips::fromPixelsX(px, this);
}

double PictureBox::toScaleY(double px) const
{
    return m_scaleMode == Pixels ? px : Twips::fromPixelsY(px, this);
}

// The widget's size in the current scale, in the same units as the mouse coordinates the signals
// carry.
double PictureBox::scaleWidth() const
{
    return toScaleX(width());
}

double PictureBox::scaleHeight() const
{
    return toScaleY(height());
}

// Keeps the surface the widget's size: a new transparent pixmap gets the old one copied at the top
// left, so growing keeps the drawings and shrinking crops them.
void PictureBox::fitSurface()
{
    if (m_surface.size() == size())
        return;
    // expandedTo(1, 1) keeps a zero-sized widget from making a null pixmap, which elsewhere reads
    // as no surface at all.
    QPixmap grown(size().expandedTo(QSize(1, 1)));
    grown.fill(Qt::transparent);
    if (!m_surface.isNull()) {
        QPainter p(&grown);
        p.drawPixmap(0, 0, m_surface);
    }
    m_surface = grown;
}

// Callers draw straight onto the returned pixmap; nothing here schedules a repaint, so they must
// call update() themselves.
QPixmap &PictureBox::surface()
{
    fitSurface();
    return m_surface;
}

// Copies the w by h block at (sx, sy) of source to (x, y) on the surface; a null source or an
// empty size does nothing.
void PictureBox::paintFrom(const QPixmap &source, int x, int y, int w, int h, int sx, int sy)
{
    if (source.isNull() || w <= 0 || h <= 0)
        return;
    fitSurface();
    QPainter p(&m_surface);
    // Source mode: transparent source pixels clear what was there instead of letting the old
    // drawing show through.
    p.setCompositionMode(QPainter::CompositionMode_Source); // a plain copy
    p.drawPixmap(x, y, source, sx, sy, w, h);
    p.end();
    update();
}

// Clears the drawings but keeps the surface; a box never drawn on stays without one.
void PictureBox::Cls()
{
    if (!m_surface.isNull())
        m_surface.fill(Qt::transparent);
    update();
}

// The icon becomes the cursor only while the pointer is already Custom; otherwise it waits for
// setMousePointer.
void PictureBox::setMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    if (m_mousePointer == Pointer::Custom)
        setCursor(icon);
}

void PictureBox::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    // Default restores the cursor inherited from the parent instead of forcing an arrow.
    if (pointer == Pointer::Default)
        unsetCursor();
    else
        setCursor(cursorForPointer(pointer, m_mouseIcon));
}

// Bounding box of the picture's non-transparent pixels, scaled when stretched and clipped to the
// widget; a fully transparent picture gives an empty rect. Every pixel is read on each call.
QRect PictureBox::drawnPictureRect() const
{
    const QImage image = m_picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                drawn |= QRect(x, y, 1, 1);
    // Example: a 50 by 20 picture stretched over 100 by 40 scales by 2 both ways, so a pixel box
    // at (10, 5) sized 4 by 4 becomes (20, 10) sized 8 by 8.
    if (m_stretch && !image.isNull()) {
        const double sx = double(width()) / image.width(), sy = double(height()) / image.height();
        drawn = QRectF(drawn.x() * sx, drawn.y() * sy, drawn.width() * sx, drawn.height() * sy).toAlignedRect();
    }
    return drawn & rect();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An invalid colour means none was set, so the palette's window colour shows.
    p.fillRect(rect(), m_backColor.isValid() ? m_backColor : palette().color(QPalette::Window));
    if (!m_picture.isNull()) {
        if (m_stretch)
            p.drawPixmap(rect(), m_picture);
        else
            p.drawPixmap(0, 0, m_picture);
    }
    // Drawn after the picture, so the drawings stay on top of it.
    if (!m_surface.isNull())
        p.drawPixmap(0, 0, m_surface);
    // Only style 1 draws a frame, one pixel wide in the text colour.
    if (m_borderStyle == 1) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Only a box that takes Tab focus draws the focus frame; with a picture it hugs the picture's
    // visible part.
    if (hasFocus() && (focusPolicy() & Qt::TabFocus)) {
        QPen dotted(palette().color(QPalette::Highlight));
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.drawRect((hasPicture() ? drawnPictureRect() : rect()).adjusted(0, 0, -1, -1));
    }
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Only a box that takes Tab focus turns these keys into Click, and only with no modifier
    // besides the keypad flag.
    if ((focusPolicy() & Qt::TabFocus) && press && !(event->modifiers() & ~Qt::KeypadModifier)) {
        emit Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    // A box never drawn on gets no surface on resize; one that has a surface keeps it matched to
    // the new size.
    if (!m_surface.isNull())
        fitSurface();
    QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms Click; other buttons still report MouseDown.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    const QPointF at = event->position();
    emit MouseDown(VbMouse::buttonOf(event->button()), VbMouse::shiftOf(event->modifiers()), toScaleX(at.x()),
                   toScaleY(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseMove(VbMouse::buttonsOf(event->buttons()), VbMouse::shiftOf(event->modifiers()), toScaleX(at.x()),
                   toScaleY(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A release outside the widget cancels the click.
    const bool click = event->button() == Qt::LeftButton && m_pressed && rect().contains(at.toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    // A MouseUp handler may delete the box; the guard stops Click being emitted from a destroyed
    // object.
    QPointer<PictureBox> alive(this);
    emit MouseUp(VbMouse::buttonOf(event->button()), VbMouse::shiftOf(event->modifiers()), toScaleX(at.x()),
                 toScaleY(at.y()));
    if (click && alive)
        emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click with another button is reported as an ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The second press of a double click is no new press: the release that
    // follows reports MouseUp but no second Click.
    m_pressed = false;
    emit DblClick();
}

ClickLabel::ClickLabel(QWidget *parent) : ClickLabel(QString(), parent)
{
}

// Captions and status lines, some of them a server's words: shown as the
// text they are, never as markup or links.
ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setMouseTracking(true);
}

bool ClickLabel::event(QEvent *event)
{
    // Handled here only when a tooltip is set; an empty one goes on to QLabel.
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        // A status line's whole text: shown as the text it is.
        showPlainToolTip(static_cast<QHelpEvent *>(event)->globalPos(), toolTip(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    const QPointF at = event->position();
    // Unlike PictureBox there is no pixel mode: coordinates are always converted through Twips.
    emit MouseDown(VbMouse::buttonOf(event->button()), VbMouse::shiftOf(event->modifiers()),
                   Twips::fromPixelsX(at.x(), this), Twips::fromPixelsY(at.y(), this));
}

void ClickLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseMove(VbMouse::buttonsOf(event->buttons()), VbMouse::shiftOf(event->modifiers()),
                   Twips::fromPixelsX(at.x(), this), Twips::fromPixelsY(at.y(), this));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    const bool click = event->button() == Qt::LeftButton && m_pressed && rect().contains(at.toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    // Same guard as PictureBox: a MouseUp handler may delete the label before Click.
    QPointer<ClickLabel> alive(this);
    emit MouseUp(VbMouse::buttonOf(event->button()), VbMouse::shiftOf(event->modifiers()),
                 Twips::fromPixelsX(at.x(), this), Twips::fromPixelsY(at.y(), this));
    if (click && alive)
        emit Click();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // As in PictureBox, the release after a double click emits MouseUp without a second Click.
    m_pressed = false;
    emit DblClick();
}
