/*
 * Reads a version banner in one pass, sending its digits first to a version run and then to a
 * build run, and fills whichever out-parameters are not null. Within a run, each stretch of other
 * characters after a digit becomes one dot, so "GNU gdb (GDB) 12.1" collects version "12.1" and
 * gives 120100.
 */
#include "gdb/gdbversion.h"

#include <QStringList>

#include <limits>

namespace {

// A field that is missing, empty or not an int counts 0.
int field(const QStringList& fields, int index)
{
    if (index >= fields.size())
        return 0;
    bool ok = false;
    const int value = fields.at(index).toInt(&ok);
    return ok ? value : 0;
}

void collect(QString& digits, QChar c)
{
    const QChar dot(QLatin1Char('.'));
    if (c.isDigit())
        digits.append(c);
    else if (!digits.isEmpty() && !digits.endsWith(dot))
        digits.append(dot);
}

} // namespace

void readGdbVersion(const QString& banner, int* version, int* buildVersion, bool* appleBanner,
                    bool* qnxBanner)
{
    const QChar dot(QLatin1Char('.'));
    QString versionDigits;
    QString buildDigits;
    bool inVersion = true;
    for (const QChar c : banner) {
        // Punctuation or a space other than a dot ends the version run only once that run holds a
        // digit, and the run never restarts.
        if (inVersion && !versionDigits.isEmpty() && c != dot && (c.isPunct() || c.isSpace()))
            inVersion = false;
        collect(inVersion ? versionDigits : buildDigits, c);
    }

    const bool apple = banner.contains(QLatin1String("Apple version"));
    const QStringList versionFields = versionDigits.split(dot);
    const QStringList buildFields = buildDigits.split(dot);
    if (version) {
        const qint64 total = qint64(field(versionFields, 0)) * 10000 +
                             qint64(field(versionFields, 1)) * 100 + field(versionFields, 2);
        *version = total <= std::numeric_limits<int>::max() ? int(total) : 0;
    }
    if (buildVersion) {
        if (apple)
            *buildVersion = field(buildFields, 1);
        else if (versionDigits.count(dot) >= 3)
            *buildVersion = field(versionFields, 3);
        else
            *buildVersion = field(buildFields, 0);
    }
    if (appleBanner)
        *appleBanner = apple;
    if (qnxBanner)
        *qnxBanner = banner.contains(QLatin1String("qnx"));
}
