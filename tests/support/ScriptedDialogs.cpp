/*
 * Each box takes the first answer left in its own queue and records what it showed. When the queue
 * is empty, the box counts as unexpected and falls back to a default. The constructor installs the
 * object as the dialog handler and the destructor restores the previous one, so instances nest.
 */
#include "support/ScriptedDialogs.h"

#include <utility>

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = setDialogHandler(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogHandler(m_previous);
}

void ScriptedDialogs::meanwhile()
{
    // The action is swapped out before it runs, so a box opened inside the action does not run it
    // a second time.
    if (const std::function<void()> action = std::exchange(m_meanwhile, {}))
        action();
}

int ScriptedDialogs::message(const QString &prompt, int style, const QString &title)
{
    m_shown << Shown{prompt, title, style, false};
    int answer = defaultAnswer(style);
    if (m_answers.isEmpty())
        ++m_unexpected;
    else
        answer = m_answers.takeFirst();
    meanwhile();
    return answer;
}

QString ScriptedDialogs::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_shown << Shown{prompt, title, 0, true};
    QString answer = defaultText;
    if (m_inputs.isEmpty())
        ++m_unexpected;
    else
        answer = m_inputs.takeFirst();
    meanwhile();
    return answer;
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &defaultName, const QString &, const QString &)
{
    // The default name is recorded in the prompt slot. saveFileAs records its whole request in
    // saveRequests instead of in shown.
    m_shown << Shown{defaultName, title, 0, true};
    if (m_saves.isEmpty()) {
        ++m_unexpected;
        // An empty path stands for a cancelled dialog.
        return QString();
    }
    return m_saves.takeFirst();
}

QString ScriptedDialogs::saveFileAs(const SaveFileRequest &request)
{
    m_saveRequests << request;
    if (m_saves.isEmpty()) {
        ++m_unexpected;
        return QString();
    }
    return m_saves.takeFirst();
}
