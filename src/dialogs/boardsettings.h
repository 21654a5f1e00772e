#pragma once

#include <QString>
#include <QStringList>

// The PlatformIO setting string read into the fourteen option fields and
// written back from them. Items are key "=" value joined by ","; a value is
// everything after its item's first "=". Items of other keys (other letter
// case included) are kept as they stand and written after the fourteen.
struct BoardSettings
{
    // The option names, in the order they are written.
    static const QStringList& keys();

    // Empty items and items without "=" are skipped; of a key given twice the
    // later value stays.
    static BoardSettings read(const QString& text);
    QString text() const;

    // One value per key, in the order of keys(); empty when not given.
    QStringList values = QStringList(keys().size());
    // Items of other keys, as they stood.
    QStringList others;
};
