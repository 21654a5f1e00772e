/*
 * Turns a parse's configuration records into choices and writes chosen constants back.
 * configEntries splits each cfgValues record at commas into type, value, line, column and length,
 * and pairs it with its enumeration's constants. It keeps an entry only where the text reads the
 * value there, and rewriteConfigValues checks each name again before replacing it.
 */
#include "analysis/configvalues.h"

#include "analysis/tasksource.h"

#include <QMap>

#include <algorithm>

bool configEntries(const TaskSource& source, const QString& text, QList<ConfigEntry>* entries)
{
    entries->clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (auto it = source.cfgValues.cbegin(); it != source.cfgValues.cend(); ++it) {
        const QStringList fields = it.value().split(QLatin1Char(','));
        QString type = fields.value(0);
        type.remove(QStringLiteral("enum "));
        const QString constants = source.enumValues.value(type);
        if (constants.isEmpty() || fields.size() < 5) {
            continue;
        }
        ConfigEntry entry;
        entry.name = it.key();
        entry.choices = constants.split(QLatin1Char(','));
        entry.value = fields.at(1);
        entry.line = fields.at(2).toInt();
        const int column = fields.at(3).toInt();
        entry.length = fields.at(4).toInt();
        if (column <= 0) {
            // Entries appended before this record stay in the list.
            return false;
        }
        entry.column = column - 1;
        // libclang reports a macro's expansion at the macro's place; only a
        // place that reads the name can be rewritten.
        const QString place = lines.value(entry.line - 1).mid(entry.column, entry.length);
        if (entry.line < 1 || place != entry.value || entry.length != entry.value.size()) {
            continue;
        }
        entries->append(entry);
    }
    return true;
}

QString rewriteConfigValues(const QString& text, const QList<ConfigEdit>& edits)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    QList<ConfigEdit> ordered = edits;
    std::sort(ordered.begin(), ordered.end(), [](const ConfigEdit& a, const ConfigEdit& b) {
        // Sorting right to left within a line keeps earlier columns valid when a replacement
        // changes the line's length.
        return a.line != b.line ? a.line < b.line : a.column > b.column;
    });
    for (const ConfigEdit& edit : ordered) {
        if (edit.line < 1 || edit.line > lines.size() || edit.column < 0) {
            continue;
        }
        QString& line = lines[edit.line - 1];
        if (line.mid(edit.column, edit.name.size()) != edit.name) {
            continue;
        }
        line.replace(edit.column, edit.name.size(), edit.text);
    }
    return lines.join(QLatin1Char('\n'));
}
