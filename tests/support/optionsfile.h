#pragma once

// What the options file on disk says, for tests that check a setting was
// written (or not).

#include "files/folders.h"

#include <QFile>
#include <QString>
#include <QStringList>

// The whole text of a file, empty when it cannot be read.
inline QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value written for key in the options file, "<missing>" when there is
// none.
inline QString rcValue(const QString& key)
{
    const QStringList lines = readText(optionsFilePath()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(key + QLatin1Char(' ')))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("<missing>");
}
