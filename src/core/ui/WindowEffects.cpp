/*
 * Shrinks a window's height in equal steps for a roll-up effect, records top-level windows in the
 * order they first show, and lines small Zoom and Properties windows up in rows. RollWindow lets
 * events run between steps and stops if the window is destroyed meanwhile. An event filter on the
 * application, installed at startup or on first use, feeds the ordered list that OpenWindows
 * returns with destroyed entries dropped. TileMiniWindows walks that list, placing tiles below a
 * ticker top taken from the callback set by setTickerTopSource.
 */
#include "core/ui/WindowEffects.h"

#include "core/ErrorLog.h"
#include "core/ui/ClosingGuard.h"
#include "platform/Twips.h"
#include "platform/Sleep.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cmath>

void RollWindow(QWidget *frm, short steps)
{
    if (!frm)
        return;
    // A window rolling up is on its way out: no more clicks reach it.
    beginClosing(frm);
    // A maximized window keeps its size, though it has already been marked closing.
    if (frm->isMaximized())
        return;
    if (steps == 0) {
        ErrorTrap(QStringLiteral("Division by zero"), 11, QString::fromLatin1(ErrSource),
                  QStringLiteral("Misc_RollWindow"), false);
        return;
    }
    // The window's height counts its frame; only the inner part can be set.
    const int frameExtra = qMax(0, frm->frameGeometry().height() - frm->height());
    double height = Twips::fromPixelsY(frm->frameGeometry().height(), frm);
    // Example: a 3000-twip frame with steps 4 gives step 750; the loop runs three times (2250,
    // 1500, 750), so the window never reaches zero. With negative steps the loop never runs.
    const double step = std::nearbyint(height / steps);
    QPointer<QWidget> alive(frm);
    for (int i = 1; i < steps; ++i) {
        height -= step;
        // A negative height reports error 380 and stops, leaving the window at its last size.
        if (height < 0) {
            ErrorTrap(QStringLiteral("Invalid property value"), 380, QString::fromLatin1(ErrSource),
                      QStringLiteral("Misc_RollWindow"), false);
            return;
        }
        const int inner = qMax(0, Twips::toPixelsY(height, frm) - frameExtra);
        frm->resize(frm->width(), qMax(inner, frm->minimumHeight()));
        // Running events lets each resize paint, but it may also delete frm, hence the guarded
        // pointer check.
        DoEvents();
        if (!alive)
            return; // closed while the animation ran
    }
}

namespace {

// Remembers top-level windows in the order they are first shown; Qt's own
// list of windows has no order.
class WindowOrder : public QObject
{
public:
    using QObject::QObject;
    // Entries become null when their window is destroyed; OpenWindows purges them.
    QList<QPointer<QWidget>> windows;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            // Only a first show adds a window, so hiding and reshowing keeps its place.
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog) && !windows.contains(w))
                windows.append(w);
        }
        return false;
    }
};

QPointer<WindowOrder> windowOrder;
std::function<int()> tickerTopSource;

void trackWindows()
{
    // Runs once; the startup hook and every OpenWindows call reach it.
    if (windowOrder || !qApp)
        return;
    windowOrder = new WindowOrder(qApp);
    qApp->installEventFilter(windowOrder);
    // Windows shown before tracking began come first, in Qt's order.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // These early entries are not filtered by window type.
        if (w->isVisible())
            windowOrder->windows.append(w);
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(trackWindows)

QList<QWidget *> OpenWindows()
{
    trackWindows();
    QList<QWidget *> open;
    if (!windowOrder)
        return open;
    windowOrder->windows.removeAll(nullptr);
    for (const QPointer<QWidget> &w : windowOrder->windows)
        open.append(w.data());
    return open;
}

void setTickerTopSource(std::function<int()> tickerTop)
{
    tickerTopSource = std::move(tickerTop);
}

void TileMiniWindows(QWidget *frm)
{
    // With no source set, tiles start from a ticker top of 0.
    TileMiniWindows(frm, tickerTopSource ? tickerTopSource() : 0, OpenWindows());
}

void TileMiniWindows(QWidget *, int tickerTop, const QList<QWidget *> &openWindows)
{
    int placed = 0;
    QWidget *previous = nullptr;
    for (QWidget *w : openWindows) {
        if (!w || !w->isVisible())
            continue;
        const QString name = w->objectName();
        if (name != QLatin1String("Zoom") && name != QLatin1String("Properties"))
            continue;
        // Windows 3000 twips or wider are skipped and not counted.
        if (Twips::fromPixelsX(w->frameGeometry().width(), w) >= 3000)
            continue;
        // Only the first 35 tiles (seven rows of five) move; later ones are counted but stay put.
        if (placed < 35) {
            const int row = placed / 5;
            // Example: the eighth tile (placed 7) goes to row 1, column 2, at tickerTop + 1150
            // twips, abutting the seventh.
            const double top = tickerTop + 700 + 450.0 * row;
            double left = 0;
            // A tile abuts the tile placed before it in the same row.
            if (placed % 5 != 0 && previous)
                left = Twips::fromPixelsX(previous->frameGeometry().x() + previous->frameGeometry().width(), w);
            w->move(Twips::toPixelsX(left, w), Twips::toPixelsY(top, w));
        }
        previous = w;
        ++placed;
    }
}
