/*
 * Fetches pages for a batch update run through a shared transfer control, writes them into files
 * and reports transfer progress in the main window. Inet1 makes the control on first use and
 * ApplyStoredProxy sets its proxy from the stored settings. GetUrlToPage applies the module-wide
 * time limit and routes the control's state changes to Inet1_StateChanged only while its own
 * request runs. It then writes the reply or notes the failure in the run. Inet1_StateChanged ends
 * the batch on an error or a completed request when the run has no task left, then puts
 * transferStateText's text into panel 6.
 */
#include "transport/TransferFetch.h"

#include "core/MainWindow.h"
#include "core/Registry.h"
#include "platform/Latin1File.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "platform/TransferControl.h"
#include "text/ReadableCut.h"
#include "transport/UpdateRun.h"

#include <QCoreApplication>
#include <QPointer>


namespace {
int g_totalLimitMs = 90000;
}

int transferTotalLimit()
{
    return g_totalLimitMs;
}

void setTransferTotalLimit(int ms)
{
    // qMax keeps the limit at 1 ms or more: 0 or -500 become 1.
    g_totalLimitMs = qMax(1, ms);
}

TransferControl &Inet1()
{
    // A QPointer turns null once its object is destroyed, so after the control goes a later call
    // makes a new one instead of handing out a dangling reference.
    static QPointer<TransferControl> control;
    if (!control)
        // Owned by the application so that it goes before the event system does.
        control = new TransferControl(QCoreApplication::instance());
    return *control;
}

void ApplyStoredProxy()
{
    Inet1().AccessType = QuerySetting(QStringLiteral("ProxyE")) == 1 ? TransferControl::icNamedProxy
                                                                     : TransferControl::icDirect;
    Inet1().Proxy = QuerySetting(QStringLiteral("Proxy")).toString();
}

void GetUrlToFile(UpdateRun &run, const QString &File, const QString &Url, const QString &Status)
{
    GetUrlToPage(run, File, Url, Status, 0);
}

bool GetUrlToPage(UpdateRun &run, const QString &File, const QString &Url, const QString &Status, qint64 minBytes)
{
    // The caption changes even when the run is already stopped or has no control.
    if (MainWindow *w = mainWindow())
        w->setCaption(Status);
    TransferControl *const inet = run.transfer();
    // Without a control the page fails silently: nothing is noted in the run.
    if (run.stopped() || !inet)
        return false;
    // The limit is read at each fetch, so a setTransferTotalLimit between pages applies from the
    // next page on.
    inet->setTotalLimitMs(g_totalLimitMs);
    std::optional<QByteArray> bytes;
    {
        // The states of this page are the run's.
        const QObject context;
        QObject::connect(inet, &TransferControl::StateChanged, &context,
                         [&run](int state) { Inet1_StateChanged(short(state), &run); });
        bytes = inet->OpenURL(Url);
    }
    if (!bytes || bytes->isEmpty()) {
        // A Stop is no failure of the page. An error page is named by as
        // much of the server's words as a status line shows.
        if (!run.stopped())
            run.noteFailedFetch(Url, !bytes ? readableCut(inet->lastError(), StatusWords)
                                            : QStringLiteral("empty reply"));
        return false;
    }
    bool written = false;
    // A non-empty reply shorter than minBytes is neither written nor noted, and the result is
    // false. With minBytes 0, as GetUrlToFile passes, any non-empty reply is written.
    if (bytes->size() >= minBytes) {
        QString why;
        written = savePageFile(File, *bytes, &why);
        if (!written)
            run.noteFailedStore(File, why);
    }
    // Pending events run after every fetch that got bytes, written or not.
    DoEvents();
    return written;
}

QString transferStateText(int State)
{
    switch (State) {
    case TransferControl::icConnecting: return QStringLiteral("Connecting...");
    case TransferControl::icConnected: return QStringLiteral("connected");
    case TransferControl::icRequesting: return QStringLiteral("request Data");
    case TransferControl::icReceivingResponse: return QStringLiteral("Downloading Data...");
    case TransferControl::icDisconnecting: return QStringLiteral("Disconnecting...");
    case TransferControl::icDisconnected: return QStringLiteral("Disconnected from the host.");
    case TransferControl::icError: return QStringLiteral("An error occurred in communicating.");
    case TransferControl::icResponseCompleted:
        return QStringLiteral("The request has completed and all data has been received.");
    // An unlisted state gives an empty text, which Inet1_StateChanged still writes, clearing panel
    // 6.
    default: return QString();
    }
}

void Inet1_StateChanged(short State, const UpdateRun *run)
{
    // Read before the switch; a null run gives false, so a state reported without a run never ends
    // the batch.
    const bool noTaskLeft = run && run->tasksLeft() == 0;
    MainWindow *w = mainWindow();
    // The actions come first and the panel text last, so that a run ended
    // here still shows why.
    switch (State) {
    case TransferControl::icReceivingResponse:
        // Pending events run while data arrives, so the window keeps answering during a long
        // download.
        DoEvents();
        break;
    case TransferControl::icDisconnecting:
        if (w)
            w->setCaption(BaseCaption);
        break;
    case TransferControl::icError:
        if (w)
            w->setCaption(BaseCaption);
        // Only an error and a completion end the batch, and only at zero tasks left; the error
        // case also runs pending events afterwards.
        if (noTaskLeft) {
            if (w)
                w->endBatchRun();
            setScreenMousePointer(0);
            DoEvents();
        }
        break;
    case TransferControl::icResponseCompleted:
        if (noTaskLeft) {
            if (w)
                w->endBatchRun();
            setScreenMousePointer(0);
        }
        break;
    default:
        break;
    }
    // The window is looked up again after the actions, and the panel text is skipped when none
    // exists.
    if ((w = mainWindow()))
        w->setPanelText(6, transferStateText(State));
}
