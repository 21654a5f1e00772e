#pragma once

#include <QString>

class AppInfo;

// The About box of the program: the product line and the version, with the
// owning window's icon. Its texts are translated in the context "AppInfo".
class AboutBox
{
public:
    // Two lines and an empty one between them, each ended by a line feed.
    static QString text(const AppInfo& info);
    // Runs the box modally over the record's parent widget.
    static int exec(const AppInfo& info);
};
