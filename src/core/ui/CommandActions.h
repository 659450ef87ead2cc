#pragma once

#include "core/Commands.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;

// What a trigger hands its command: the export format, the sheet and the
// stock a report is for.
struct CommandArg
{
    int index = 0;
    QString sheet;
    QString symbol;
};

// The one action of each command (an id -> QAction registry). Whoever needs
// a command looks it up: adds its action to a menu, has a control follow
// it, or triggers it. Its work is given once by the part of the program
// that owns it; its enabled state and caption are set here alone, from the
// owner of what runs.
class CommandActions : public QObject
{
public:
    QAction *action(Command id);
    // What id does, for as long as owner lives (nullptr: for good); a later
    // definition takes its place.
    void define(Command id, QObject *owner, std::function<void(const CommandArg &)> work);
    // Runs id as a click on any of its triggers does: not while it is
    // disabled, nor before its work is given. True when it ran.
    bool trigger(Command id, const CommandArg &arg = {});
    // control (a widget or a menu item) is enabled and disabled with id.
    void follow(QObject *control, Command id);
    // An item of its own caption in menu that triggers id with arg.
    QAction *addItem(QMenu *menu, Command id, const QString &caption, const CommandArg &arg = {});

private:
    friend CommandActions &commands();
    CommandActions();
    // Every action's enabled state and caption, as the owner of what runs has them now.
    void followActivity();

    struct Entry
    {
        QAction *action = nullptr;
        QObject *owner = nullptr;
        std::function<void(const CommandArg &)> work;
    };
    std::array<Entry, CommandCount> m_entries;
};

// The one registry.
CommandActions &commands();
