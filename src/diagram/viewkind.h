#pragma once

// What the canvas of a window shows. The values are the ones the window and
// its tests have always used.
enum class ViewKind
{
    // Only while a window is being built; the next refresh arranges the menus.
    None = 0,
    // The task boxes of the project and their connections.
    Connections = 1,
    // The states and transitions of one task.
    States = 2,
};
