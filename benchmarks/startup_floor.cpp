// The start-up benchmark's floor, a program of its own that links Qt alone
// (none of the program's libraries, so none of their loading and static
// set-up): what any program that shows the same first screen does before
// its window is seen. A fresh process shows a splash with a picture whose
// name is drawn in a bold 26 point font and lines of text, painted, then a
// window with captions in the two small fonts the main window shows (the
// 7 point rating captions and the 11 pixel label bar), and ends at the
// window's first paint (it prints "painted" first). It loads Qt Network, as
// the program does. Building the font database for the splash's text reads
// the system's font configuration, as the program's start does.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QNetworkProxy>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QLabel *caption(const char *text, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->move(x, y);
    return label;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Qt Network is loaded with the program: a reference to one of its
    // functions (never called) keeps the linker from leaving it out.
    QNetworkProxy (*volatile network)() = &QNetworkProxy::applicationProxy;
    static_cast<void>(network);
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    QWidget window;
    FirstPaint windowPainted([&window](QWidget *w) { return w == &window; });
    FirstPaint splashPainted([&splash](QWidget *w) { return w == &splash; }, [&window] { window.show(); });
    app.installEventFilter(&windowPainted);
    app.installEventFilter(&splashPainted);
    auto *layout = new QVBoxLayout(&splash);
    QImage picture(420, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    {
        QPainter p(&picture);
        QFont name = p.font();
        name.setPointSize(26);
        name.setBold(true);
        p.setFont(name);
        p.setPen(Qt::white);
        p.drawText(picture.rect(), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Brindlewick"));
    }
    auto *image = new QLabel(&splash);
    image->setPixmap(QPixmap::fromImage(picture));
    layout->addWidget(image);
    for (const char *line : {"Version 5.2", "Loading the stock set...", "support@example.com"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), &splash));
    splash.show();
    QFont rating = window.font();
    rating.setPointSizeF(7);
    QFont bar = window.font();
    bar.setPixelSize(11);
    int x = 8;
    for (const char *text : {"Sell", "Underperform", "Hold", "Buy", "Strong Buy"}) {
        QLabel *l = caption(text, &window, x, 8);
        l->setFont(rating);
        x += 100;
    }
    x = 8;
    for (const char *text : {"Start", "Groups", "Chat", "Adviser", "Summary", "Reports"}) {
        QLabel *l = caption(text, &window, x, 440);
        l->setFont(bar);
        x += 100;
    }
    window.resize(640, 480);
    return app.exec();
}
