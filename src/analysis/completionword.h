#pragma once

#include <clang-c/Index.h>

#include <QList>
#include <QString>

// One piece of a libclang completion string: its kind (CXCompletionChunkKind)
// and text; an optional piece carries the pieces of its own string.
struct CompletionChunk
{
    int kind = 0;
    QString text;
    QList<CompletionChunk> optional;
};

// The word the completion list offers for one result: its signature, a
// blank and its return type, e.g. "printf( const char *format, ... ) int".
// A blank is put after the opening parenthesis and before the closing one
// of the parameter list; optional pieces are spelled out in place.
QString completionWord(const QList<CompletionChunk>& chunks);

// The pieces of a libclang completion string (none for a null one).
QList<CompletionChunk> completionChunks(CXCompletionString string);
