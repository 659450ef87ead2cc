#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QPointer>

class QMessageBox;

// The message and input boxes of the running program, on QMessageBox and
// QInputDialog. An empty title shows the application's name. The save
// dialog opens in the user's home folder unless a folder is asked for.
class WidgetDialogs : public DialogHandler
{
public:
    WidgetDialogs() = default;
    // Boxes that only inform and are still open go with the handler.
    ~WidgetDialogs() override;
    WidgetDialogs(const WidgetDialogs &) = delete;
    WidgetDialogs &operator=(const WidgetDialogs &) = delete;

    int message(const QString &prompt, int style, const QString &title) override;
    // Shown modal to the user, over the window that was active, with the
    // focus on OK (Enter and Escape close it), and left open: the call
    // returns at once. No window owns it, so it stays until the user closes
    // it whatever window goes meanwhile (the one it came from, say); it
    // deletes itself when closed.
    QObject *inform(const QString &prompt, int style, const QString &title) override;
    bool reword(QObject *box, const QString &prompt, int style, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString saveFile(const QString &title, const QString &defaultName, const QString &filterDescription,
                     const QString &extension) override;
    QString saveFileAs(const SaveFileRequest &request) override;

private:
    QList<QPointer<QMessageBox>> m_informing;
};
