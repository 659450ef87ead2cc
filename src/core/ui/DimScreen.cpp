#include "core/ui/DimScreen.h"

#include "core/ui/FormResize.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {
// The dimming in force (one at a time).
QPointer<DimOverlay> overlay;

// Frames, picture boxes, grids and trees: the panes that would repaint live
// content over the dimmed picture.
bool isLargePane(const QWidget *w)
{
    const QString type = clsFormResize::controlTypeName(w);
    return type == QLatin1String("Frame") || type == QLatin1String("PictureBox") || type == QLatin1String("MSFlexGrid")
           || type == QLatin1String("TreeView");
}
} // namespace

DimOverlay::DimOverlay(QWidget *window, QImage picture, QList<QPointer<QWidget>> frozen)
    : QWidget(window), m_picture(std::move(picture)), m_frozen(std::move(frozen))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

void DimOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_picture);
}

bool DimOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

bool isDimmed()
{
    return !overlay.isNull();
}

const QImage &DimBitmap()
{
    static const QImage none;
    return overlay ? overlay->picture() : none;
}

int DimWidth()
{
    return overlay ? qRound(overlay->picture().deviceIndependentSize().width()) : 0;
}

int DimHeight()
{
    return overlay ? qRound(overlay->picture().deviceIndependentSize().height()) : 0;
}

void DimForm(QWidget *frm)
{
    if (!frm || overlay)
        return;

    // The window's current image, every other pixel black: rows alternate
    // 10101010 and 01010101, so (x + y) odd is black.
    QImage image = frm->grab().toImage();
    {
        QPainter p(&image);
        p.fillRect(image.rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
    QList<QPointer<QWidget>> frozen;
    for (QWidget *child : frm->findChildren<QWidget *>()) {
        if (isLargePane(child) && child->updatesEnabled()) {
            child->setUpdatesEnabled(false);
            frozen.append(child);
        }
    }

    overlay = new DimOverlay(frm, std::move(image), std::move(frozen));
    overlay->raise();
    overlay->show();
}

void ResetScreen(QWidget *frm)
{
    QWidget *window = frm ? frm : overlay ? overlay->parentWidget() : nullptr;
    QList<QPointer<QWidget>> frozen;
    if (overlay) {
        frozen = overlay->frozen();
        delete overlay.data();
    }
    // Only the panes frozen here: a pane whose drawing its owner turned off
    // (a grid while it is filled) stays as its owner left it.
    for (const QPointer<QWidget> &pane : std::as_const(frozen)) {
        if (pane)
            pane->setUpdatesEnabled(true);
    }
    if (window)
        window->update();
}
