// The start-up benchmark's floor, a program of its own that links Qt alone
// (none of the program's libraries, so none of their loading and static
// set-up): what any program that shows a splash does before its window is
// seen. A fresh process shows a splash with a picture's room and lines of
// text, painted, then a plain window, and ends at the window's first paint
// (it prints "painted" first). Building the font database for the splash's
// text reads the system's font configuration, as the program's start does.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    QWidget window;
    FirstPaint windowPainted([&window](QWidget *w) { return w == &window; });
    FirstPaint splashPainted([&splash](QWidget *w) { return w == &splash; }, [&window] { window.show(); });
    app.installEventFilter(&windowPainted);
    app.installEventFilter(&splashPainted);
    auto *layout = new QVBoxLayout(&splash);
    for (const char *line : {"Brindlewick", "Version 5.2", "Loading the stock set...", "support@example.com"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), &splash));
    splash.resize(420, 240);
    splash.show();
    window.resize(640, 480);
    return app.exec();
}
