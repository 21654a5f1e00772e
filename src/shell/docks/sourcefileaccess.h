#pragma once

#include "files/sourcelist.h"

#include <QCoreApplication>
#include <QString>

class SourceFilesHost;

// How the source trees and the find pane reach the project's files: the
// source list with its left-out lines told in the Output log, and a file's
// text with its failure told on the status bar.
class SourceFileAccess
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // At most this many left-out lines are named per reading.
    static constexpr int maxToldLeftOut = 10;

    // The project file's folder; empty without a project file.
    static QString projectFolder(SourceFilesHost* host);
    static SourceList readList(SourceFilesHost* host);
    // The text of path, which must lie inside the project folder; ok false
    // (and an empty text) when the file is missing, unreadable or outside,
    // each told on the status bar.
    static QString readFile(SourceFilesHost* host, const QString& path, bool* ok);
};
