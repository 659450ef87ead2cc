#pragma once

#include <QString>

class TransferControl;
class UpdateRun;

// The main window's transfer control, created on first use. A batch run
// fetches its pages through it (UpdateRun::transfer); the state changes of
// a run's page are reported through Inet1_StateChanged.
TransferControl &Inet1();

// Gives Inet1 the stored proxy ("ProxyE" 1: the named proxy "Proxy";
// anything else: direct). Called at load and whenever either is stored.
void ApplyStoredProxy();

// The longest one page may take through the transfer control in all, as
// one wait of the socket transport may (90 seconds unless set): a page
// that trickles in slower is given up.
int transferTotalLimit();
void setTransferTotalLimit(int ms);

// Shows Status as the window caption, then (unless the run was stopped)
// fetches Url through the run's transfer control and writes the reply body into File. A reply
// of at least one byte replaces the file's whole content; an empty, failed,
// timed out or cancelled request leaves the file as it was, and is noted in
// the run.
void GetUrlToFile(UpdateRun &run, const QString &File, const QString &Url, const QString &Status);
// The same for a page with a size rule: a reply shorter than minBytes (an
// error page) is not written either. True when the file was written.
bool GetUrlToPage(UpdateRun &run, const QString &File, const QString &Url, const QString &Status, qint64 minBytes);

// Shows the transfer state in the status panel Panel1(6); an error or a
// completed request ends the batch run when the run whose page it fetched
// (nullptr: none) has no task left.
void Inet1_StateChanged(short State, const UpdateRun *run);

// The panel text for a state code ("" for codes without one).
QString transferStateText(int State);
