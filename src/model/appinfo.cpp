/*
 * Holds the version numbers and build date.
 */
#include "model/appinfo.h"

AppInfo::AppInfo(QObject* parent)
    : QObject(parent), parentWidget(parent), major(1), minor(4),
      buildDate(QStringLiteral("2017-10-10"))
{
}

AppInfo::~AppInfo() = default;

double AppInfo::getVersion() const
{
    // Minor is divided by ten until it is at most 1: minor 12 gives 0.12, so version 1.12.
    double fraction = minor;
    while (fraction > 1.0)
        fraction /= 10.0;
    return major + fraction;
}
