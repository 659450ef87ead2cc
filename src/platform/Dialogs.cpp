/*
 * Sends message, input and save-file boxes to one replaceable DialogHandler kept in a global. With
 * no handler, MsgBox returns the style's default answer, InputBox and ShowSave return empty
 * strings, and Inform does nothing. Inform keeps at most one open box per source. A repeated
 * message rewords that box and adds a count of the messages it replaces.
 */
#include "platform/Dialogs.h"

#include <QHash>
#include <QList>
#include <QPointer>

namespace {
// Not owned here. setDialogHandler returns the previous handler so a caller can put it back.
DialogHandler *g_handler = nullptr;

// The informing box each source has open, and how many words it has said
// since the box opened.
struct OpenBox
{
    // A QPointer becomes null when its box is destroyed, which is how closed boxes are found.
    QPointer<QObject> box;
    int replaced = 0;
};
QHash<QString, OpenBox> g_openBoxes;

// Answers of each button set, in button order.
QList<int> answersOf(int buttons)
{
    switch (buttons) {
    case Msg::OKCancel: return {Msg::OK, Msg::Cancel};
    case Msg::AbortRetryIgnore: return {Msg::Abort, Msg::Retry, Msg::Ignore};
    case Msg::YesNoCancel: return {Msg::Yes, Msg::No, Msg::Cancel};
    case Msg::YesNo: return {Msg::Yes, Msg::No};
    case Msg::RetryCancel: return {Msg::Retry, Msg::Cancel};
    default: return {Msg::OK};
    }
}
} // namespace

DialogHandler *setDialogHandler(DialogHandler *handler)
{
    DialogHandler *old = g_handler;
    g_handler = handler;
    return old;
}

DialogHandler *dialogHandler()
{
    return g_handler;
}

int defaultAnswer(int style)
{
    // The low four bits pick the button set and bits 8 to 11 the default button. YesNo with index
    // 1 gives No. An index past the set falls back to the first answer.
    const QList<int> answers = answersOf(style & 0x0F);
    const int index = (style & 0xF00) >> 8;
    return answers.value(index, answers.first());
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    if (!g_handler)
        return defaultAnswer(style);
    return g_handler->message(prompt, style, title);
}

void Inform(const QString &prompt, int style, const QString &title, const void *source)
{
    if (!g_handler)
        return;
    style = (style & ~0x0F) | Msg::OKOnly;
    // Keys with a source start with '@' and title keys start with '|', so the two kinds never
    // collide.
    const QString key = source ? QStringLiteral("@%1").arg(quintptr(source)) : QLatin1Char('|') + title;
    g_openBoxes.removeIf([](const auto &open) { return !open.value().box; });
    if (const auto open = g_openBoxes.find(key); open != g_openBoxes.end()) {
        const int replaced = open->replaced + 1;
        // On the first replacement the text reads "1 earlier message"; on the third, "3 earlier
        // messages".
        const QString count = replaced == 1 ? QStringLiteral("(This replaces 1 earlier message.)")
                                            : QStringLiteral("(This replaces %1 earlier messages.)").arg(replaced);
        // If rewording fails, a new box is opened and its count starts again from 0.
        if (g_handler->reword(open->box, prompt + QStringLiteral("\r\n\r\n") + count, style, title)) {
            open->replaced = replaced;
            return;
        }
    }
    if (QObject *box = g_handler->inform(prompt, style, title))
        g_openBoxes.insert(key, {box, 0});
    else
        g_openBoxes.remove(key);
}

QString ShowSave(const QString &title, const QString &defaultName, const QString &filterDescription,
                 const QString &extension)
{
    if (!g_handler)
        return QString();
    return g_handler->saveFile(title, defaultName, filterDescription, extension);
}

QString ShowSave(const SaveFileRequest &request)
{
    if (!g_handler)
        return QString();
    return g_handler->saveFileAs(request);
}

QString DialogHandler::saveFileAs(const SaveFileRequest &request)
{
    // "Text File (*.txt)" back into its description and extension.
    QString description, extension = request.defaultExtension;
    if (!request.filters.isEmpty()) {
        const QString &filter = request.filters.constFirst();
        const qsizetype open = filter.lastIndexOf(QStringLiteral(" (*."));
        if (open >= 0 && filter.endsWith(QLatin1Char(')'))) {
            description = filter.left(open);
            // For "Text File (*.txt)", open is 9, so the description is "Text File" and the
            // extension is mid(13, 3), which gives "txt". Only the first filter is read.
            extension = filter.mid(open + 4, filter.size() - open - 5);
        } else {
            description = filter;
        }
    }
    return saveFile(request.title, request.defaultName, description, extension);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (!g_handler)
        return QString();
    return g_handler->input(prompt, title, defaultText);
}
