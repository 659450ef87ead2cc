/*
 * Maps a virtual key code and shift bits to the first matching action, then maps that action to a
 * command, or to none when it only moves focus or its index has no command.
 */
#include "mainwindow/Shortcuts.h"

ShortcutAction shortcutFor(int keyCode, int shift)
{
    using A = ShortcutAction;
    const bool alt = shift & ShiftMask::Alt;
    const bool shiftHeld = shift & ShiftMask::Shift;
    // A letter acts only with Alt; the other modifiers are not looked at.
    const auto letter = [&](char c) { return alt && keyCode == c; };

    if (letter('X'))
        return {A::StartMenuItem, 8};
    // Shift+Esc matches here before the plain Esc row at the end, so it opens the label menu
    // instead of stopping the update. Function keys match whatever modifiers are held.
    if (letter('S') || keyCode == KeyCode::F3 || (keyCode == KeyCode::Escape && shiftHeld))
        return {A::LabelMenu, 0};
    if (letter('G') || keyCode == KeyCode::F2)
        return {A::LabelMenu, 1};
    if (letter('H'))
        return {A::LabelMenu, 2};
    if (letter('A'))
        return {A::LabelMenu, 3};
    if (letter('M'))
        return {A::LabelMenu, 4};
    if (letter('R'))
        return {A::LabelMenu, 5};
    if (letter('U') || keyCode == KeyCode::F4)
        return {A::Toolbar, 0};
    if (keyCode == KeyCode::F5)
        return {A::FocusTree, 0};
    if (keyCode == KeyCode::F6)
        return {A::FocusGrid, 0};
    if (keyCode == KeyCode::F9)
        return {A::HelpMenuItem, 7};
    if (letter('T'))
        return {A::Toolbar, 1};
    if (letter('O'))
        return {A::Toolbar, 2};
    if (letter('Z'))
        return {A::Toolbar, 3};
    if (letter('C'))
        return {A::Toolbar, 5};
    if (letter('N'))
        return {A::Toolbar, 6};
    if (keyCode == KeyCode::Escape)
        return {A::StopUpdate, 0};
    // No match yields kind None with index 0, which commandOf turns into no command.
    return {};
}

std::optional<Command> commandOf(const ShortcutAction &action)
{
    using A = ShortcutAction;
    switch (action.kind) {
    // Only index 8 has a command, and shortcutFor produces no other index for this kind.
    case A::StartMenuItem: return action.index == 8 ? std::optional(Command::ShutDown) : std::nullopt;
    case A::LabelMenu: return labelCommand(action.index);
    case A::Toolbar: return toolbarCommand(action.index);
    case A::HelpMenuItem: return action.index == 7 ? std::optional(Command::Relax) : std::nullopt;
    case A::StopUpdate: return Command::StopUpdate;
    // Focus moves carry no command; the caller acts on the kind itself.
    case A::FocusTree:
    case A::FocusGrid:
    case A::None: break;
    }
    return std::nullopt;
}
