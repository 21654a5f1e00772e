/*
 * Default bodies for the two optional host calls: no program is chosen and there are no settings.
 */
#include "services/boardhost.h"

#include <QStringList>

BoardHost::~BoardHost() = default;

QString BoardHost::chooseProgram(const QStringList&, const QString&, const QString&)
{
    return QString();
}

Options* BoardHost::options()
{
    return nullptr;
}
