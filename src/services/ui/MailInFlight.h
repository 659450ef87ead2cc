#pragma once

#include "platform/ui/WindowDisposal.h"
#include "services/SmtpClient.h"

#include <QWidget>
#include <functional>

// The mail a window is sending while it waits for the server. Closing the
// window meanwhile ends the exchange at once (abort); unloading it
// (release) disposes of the window, which stays until the send has
// returned to it (disposeWindow), and tells the send it was unloaded.
class MailInFlight
{
public:
    // Runs send with client as the exchange under way; its result.
    bool run(SmtpClient &client, const std::function<bool()> &send)
    {
        m_client = &client;
        const bool ok = send();
        m_client = nullptr;
        return ok;
    }
    void abort()
    {
        if (m_client)
            m_client->abort();
    }
    // Hides the window and deletes it once no handler is on the stack.
    void release(QWidget *window)
    {
        m_released = true;
        disposeWindow(window);
    }
    bool busy() const { return m_client != nullptr; }
    // True once the window was unloaded: its work ends there.
    bool released() const { return m_released; }

private:
    SmtpClient *m_client = nullptr;
    bool m_released = false;
};
