/*
 * Gives binPath joined with the name when that file exists there, otherwise the bare name, left
 * for the search path.
 */
#include "firmware/toolkit.h"

#include <QDir>
#include <QFileInfo>

Toolkit::~Toolkit() = default;

QString Toolkit::programIn(const QString& fileName) const
{
    const QString path = QDir(binPath()).filePath(fileName);
    return QFileInfo(path).isFile() ? path : fileName;
}
