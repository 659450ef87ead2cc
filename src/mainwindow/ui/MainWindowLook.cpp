/*
 * Converts between twips and pixels for a window and sets a widget's text and background colours.
 * Each twips helper defers to Twips, using the window for the screen's scale and choosing the X or
 * Y scale by direction.
 */
#include "mainwindow/ui/MainWindowLook.h"

#include "platform/Twips.h"

#include <QPalette>
#include <QWidget>

void placeInTwips(const QWidget *window, QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(Twips::toPixelsX(left, window), Twips::toPixelsY(top, window), Twips::toPixelsX(width, window),
                   Twips::toPixelsY(height, window));
}

double twipsOf(const QWidget *window, int pixels, bool vertical)
{
    return vertical ? Twips::fromPixelsY(pixels, window) : Twips::fromPixelsX(pixels, window);
}

int pixelsOf(const QWidget *window, double twips, bool vertical)
{
    return vertical ? Twips::toPixelsY(twips, window) : Twips::toPixelsX(twips, window);
}

void setColors(QWidget *w, const QColor &text, const QColor &ground)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    if (ground.isValid())
        p.setColor(QPalette::Window, ground);
    // An invalid ground leaves the Window colour as it was and turns background fill off, so the
    // parent shows through.
    w->setAutoFillBackground(ground.isValid());
    w->setPalette(p);
}
