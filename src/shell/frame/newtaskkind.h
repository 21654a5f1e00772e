#pragma once

// The kind of task box that the new-object mode adds in the connection view.
enum class NewTaskKind
{
    Blank = 0,
    Board = 1,
    Template = 2,
};
