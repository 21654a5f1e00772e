/*
 * Puts the AVR kit's paths under one root folder: the programs under hardware/tools/avr/bin, and
 * the core and variant headers in the compile flags. The kit has no flasher, no assembler or link
 * flags, and one extra flag.
 */
#include "firmware/toolkitavr.h"

ToolkitAvr& ToolkitAvr::instance()
{
    // Made on the first call and shared after that, so every caller sees the same m_root.
    static ToolkitAvr kit;
    return kit;
}

QString ToolkitAvr::binPath() const
{
    return m_root + QStringLiteral("/hardware/tools/avr/bin");
}

void ToolkitAvr::setRootPath(const QString& root)
{
    m_root = root;
}

QString ToolkitAvr::rootPath() const
{
    return m_root;
}

QString ToolkitAvr::toolPath(unsigned kind) const
{
    static const char* const names[] = {"avr-gcc", "avr-g++", "avr-ar", "avr-objcopy", "avr-size"};
    // Kinds past the table give empty text; for example, kind 5 does.
    if (kind >= std::size(names)) {
        return QString();
    }
    return programIn(QString::fromLatin1(names[kind]));
}

QStringList ToolkitAvr::cFlags(int) const
{
    // The variant is ignored, so every call gives the same list, and cxxFlags gives it too.
    return {
        QStringLiteral("-g"),
        QStringLiteral("-Os"),
        QStringLiteral("-Wall"),
        QStringLiteral("-fno-exceptions"),
        QStringLiteral("-ffunction-sections"),
        QStringLiteral("-fdata-sections"),
        QStringLiteral("-mmcu=%0").arg(QStringLiteral("avr5")),
        QStringLiteral("-I%0").arg(m_root + QStringLiteral("/hardware/arduino/avr/cores/arduino")),
        QStringLiteral("-I%0").arg(m_root +
                                   QStringLiteral("/hardware/arduino/avr/variants/standard"))};
}

QStringList ToolkitAvr::cxxFlags(int variant) const
{
    return cFlags(variant);
}

QStringList ToolkitAvr::asmFlags() const
{
    return {};
}

QStringList ToolkitAvr::linkFlags() const
{
    return {};
}

QStringList ToolkitAvr::extraFlags() const
{
    return {QStringLiteral("-t")};
}

QString ToolkitAvr::flasherPath() const
{
    return QString();
}

QStringList ToolkitAvr::flasherFlags() const
{
    return {};
}
