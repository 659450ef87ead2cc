/*
 * Keeps one QAction per Command and routes every trigger through one check. Each action's
 * triggered signal and each menu item made by addItem call trigger. trigger runs the work only
 * while the action is enabled and some work is defined. Whenever Activity changes, followActivity
 * resets every action's enabled state and caption. Controls attached with follow copy the enabled
 * state of the action they track.
 */
#include "core/ui/CommandActions.h"

#include "core/Activity.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

CommandActions &commands()
{
    // Allocated once and never deleted, so the registry outlives every owner and control connected
    // to it.
    static CommandActions *registry = new CommandActions; // lives as long as the program
    return *registry;
}

CommandActions::CommandActions()
{
    for (int i = 0; i < CommandCount; ++i) {
        const auto id = Command(i);
        QAction *a = m_entries[size_t(i)].action = new QAction(this);
        connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
    }
    connect(&activity(), &Activity::changed, this, &CommandActions::followActivity);
    // Sets the initial enabled state and captions before any Activity change arrives.
    followActivity();
}

QAction *CommandActions::action(Command id)
{
    return m_entries[size_t(id)].action;
}

void CommandActions::define(Command id, QObject *owner, std::function<void(const CommandArg &)> work)
{
    Entry &entry = m_entries[size_t(id)];
    entry.owner = owner;
    entry.work = std::move(work);
    // Work defined with no owner is never cleared by a destruction.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this, id, owner] {
            // A newer owner's work stays.
            if (Entry &e = m_entries[size_t(id)]; e.owner == owner) {
                e.owner = nullptr;
                e.work = nullptr;
            }
        });
}

bool CommandActions::trigger(Command id, const CommandArg &arg)
{
    const Entry &entry = m_entries[size_t(id)];
    // Both disabled and undefined commands report false, with no work run.
    if (!entry.action->isEnabled() || !entry.work)
        return false;
    // By value: the work may give the command a new one.
    const auto work = entry.work;
    work(arg);
    return true;
}

void CommandActions::follow(QObject *control, Command id)
{
    QAction *a = action(id);
    const auto apply = [a, control] {
        if (auto *w = qobject_cast<QWidget *>(control))
            w->setEnabled(a->isEnabled());
        else if (auto *item = qobject_cast<QAction *>(control))
            item->setEnabled(a->isEnabled());
    };
    // control is the connection's context, so the link ends when control is destroyed; apply also
    // runs once now to match the current state.
    connect(a, &QAction::enabledChanged, control, apply);
    apply();
}

QAction *CommandActions::addItem(QMenu *menu, Command id, const QString &caption, const CommandArg &arg)
{
    QAction *item = menu->addAction(caption);
    // arg is captured by value, so each menu item keeps its own export format, sheet or symbol.
    connect(item, &QAction::triggered, this, [this, id, arg] { trigger(id, arg); });
    return item;
}

void CommandActions::followActivity()
{
    for (int i = 0; i < CommandCount; ++i) {
        QAction *a = m_entries[size_t(i)].action;
        a->setEnabled(commandEnabled(Command(i)));
        // An empty commandText leaves the action's current caption in place.
        if (const QString text = commandText(Command(i)); !text.isEmpty())
            a->setText(text);
    }
}
