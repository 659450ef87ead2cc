/*
 * Guards on-line actions behind the "Prompt" setting and the dial-up connection count, and opens
 * web addresses only after that guard passes.
 */
#include "core/Connection.h"

#include "core/Registry.h"
#include "core/clsRAS.h"
#include "platform/Dialogs.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "platform/UrlOpener.h"

#include <QUrl>

namespace {

bool promptIsOff()
{
    const Variant prompt = QuerySetting(QStringLiteral("Prompt"));
    // Prompt counts as off when absent, blank or numeric 0; a non-numeric text such as "yes"
    // leaves it on.
    if (prompt.isEmpty() || prompt.toString().trimmed().isEmpty())
        return true;
    return prompt.isNumeric() && prompt.toDouble() == 0;
}

} // namespace

bool CheckConnection()
{
    if (promptIsOff())
        return true;
    if (RasConnected() > 0)
        return true;
    const int answer = MsgBox(QStringLiteral("The connection to the Internet is not active,\r\n"
                                             "Do you wish to connect now?"),
                              Msg::YesNo + Msg::Question, QStringLiteral("Not Connected"));
    if (answer == Msg::Yes) {
        DoEvents();
        DialIsp();
    }
    // False even after a Yes and the dial: the action that asked is not carried out this time.
    return false;
}

void DialIsp()
{
    clsRAS ras;
    ras.ISPCall();
    DoEvents();
}

void OpenUrl(const QString &url)
{
    if (!CheckConnection())
        return;
    HourglassPointer hourglass;
    // Trimmed first, so spaces around the address are not part of it.
    openWebAddress(QUrl(url.trimmed(), QUrl::TolerantMode));
    DoEvents();
}
