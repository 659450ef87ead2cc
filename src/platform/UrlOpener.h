#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The one way the program hands an address to the desktop (browser, mail
// program). Only web and mail addresses and files of the program's own
// folder are opened; anything else is refused. Tests install a recorder.
bool isOpenableUrl(const QUrl &url, const QString &ownFolder);
// A web page's address: http or https, with a host.
bool isWebUrl(const QUrl &url);
// Opens an address that a page, a server or a cell gave (a headline, a
// link, a composed page of an outside site): web pages only, never a mail,
// file or script address. False when refused or not opened.
bool openWebAddress(const QUrl &url);

// Opens the address; false when refused or the desktop could not open it.
// When the desktop could not, a message box names the address. The
// desktop's opener is not waited for: when it fails after this returns
// (no browser found), the box comes then.
bool openExternalUrl(const QUrl &url, const QString &ownFolder = QString());
// Addresses handed to the desktop's opener whose outcome is not known yet.
int undecidedUrlOpens();
// How long the desktop's opener has to say that it failed (10 seconds
// unless set); one still running then has the page open.
void setOpenerVerdictMs(int ms);

// Replaces the desktop call (an empty function restores it).
void setUrlOpenerHandler(std::function<bool(const QUrl &)> handler);
