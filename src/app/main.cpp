#include "app/Main.h"
#include "app/MainLoop.h"
#include "platform/FontWarmup.h"
#include "platform/Heap.h"
#include "platform/SessionEnd.h"
#include "platform/ui/WidgetDialogs.h"
#include "reports/ui/Zoom.h"
#include "webqueries/ui/TechGraph.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A log-out is heard from here on; its handler runs once there are
    // events (Main installs it).
    catchSessionEnd();
    keepMemoryForReuse();
    startFontWarmup(); // while the application object is made and the lock taken
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellor"));
    QApplication::setApplicationName(QStringLiteral("Brindlewick"));
    QApplication::setQuitOnLastWindowClosed(false);
    WidgetDialogs dialogs;
    setDialogHandler(&dialogs);
    installZoomWindows();
    installQueryWindows();
    if (!Main()) {
        // A copy that ends at once (another holds the lock, or the session
        // ended) lets the font configuration's reading end before the
        // application it belongs to is torn down under it.
        finishFontWarmup();
        return 0;
    }
    const int code = runMainLoop(app);
    finishFontWarmup();
    return code;
}
