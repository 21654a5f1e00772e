#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TaskSource;

// One configurable variable offered for a choice: its enumeration's
// constants, and the constant its initial value names with that name's place.
struct ConfigEntry
{
    QString name;
    QStringList choices;
    QString value;
    // 1-based line, 0-based character column, length in characters.
    int line = 0;
    int column = 0;
    int length = 0;
};

// A name at a place in a text to be replaced.
struct ConfigEdit
{
    int line = 0;
    int column = 0;
    // The name that must stand at the place; anything else is left alone.
    QString name;
    QString text;
};

// The entries of a parse's records over the text it parsed, in name order.
// A variable gets one only when its type is an enumeration of the text with
// constants and the text at its initial value's place reads the name there
// (a macro or a number gets none). False when a record's column is not
// positive: the records cannot be trusted.
bool configEntries(const TaskSource& source, const QString& text, QList<ConfigEntry>* entries);

// The text with each edit applied where the text reads its name, right to
// left per line, so several on one line keep their places; the line breaks
// stay as they were.
QString rewriteConfigValues(const QString& text, const QList<ConfigEdit>& edits);
