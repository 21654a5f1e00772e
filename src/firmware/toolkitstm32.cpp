/*
 * Supplies the STM32 build and flash settings: tool paths built under one tools folder, plus fixed
 * compiler, assembler and linker flag lists. toolsFolder() is the base for every path, so a folder
 * set through setToolsFolder before a build redirects binPath and flasherPath together. Compile
 * flags ignore the variant, and C++ uses the C list unchanged.
 */
#include "firmware/toolkitstm32.h"

#include "process/toolpaths.h"

ToolkitStm32& ToolkitStm32::instance()
{
    // Built on the first call and kept for the rest of the program's run; the constructor is
    // private, so no other instance can exist.
    static ToolkitStm32 kit;
    return kit;
}

QString ToolkitStm32::toolsFolder() const
{
    // An empty folder counts as unset, so setting an empty string brings back the program's own
    // tools folder.
    return m_toolsFolder.isEmpty() ? ToolPaths::forProgram().toolsFolder() : m_toolsFolder;
}

QString ToolkitStm32::binPath() const
{
    return toolsFolder() + QStringLiteral("/GNU Tools ARM Embedded/4.9 2015q3/bin");
}

void ToolkitStm32::setRootPath(const QString&) {}

QString ToolkitStm32::rootPath() const
{
    return QString();
}

QString ToolkitStm32::toolPath(unsigned kind) const
{
    static const char* const names[] = {"arm-none-eabi-gcc", "arm-none-eabi-g++",
                                        "arm-none-eabi-ar", "arm-none-eabi-objcopy",
                                        "arm-none-eabi-size"};
    // Index 0 is gcc, 1 g++, 2 ar, 3 objcopy and 4 size; a kind of 5 or more gives an empty path
    // instead of reading past the table.
    if (kind >= std::size(names)) {
        return QString();
    }
    return programIn(QString::fromLatin1(names[kind]));
}

QStringList ToolkitStm32::cFlags(int) const
{
    // The include folders are relative, so gcc resolves them against the working directory it is
    // started in; the variant argument plays no part.
    return {QStringLiteral("-mthumb"),
            QStringLiteral("-mcpu=cortex-m3"),
            QStringLiteral("-Wall"),
            QStringLiteral("-fdata-sections"),
            QStringLiteral("-ffunction-sections"),
            QStringLiteral("-D__weak=\"__attribute__((weak))\""),
            QStringLiteral("-D__packed=\"__attribute__((__packed__))\""),
            QStringLiteral("-DUSE_STDPERIPH_DRIVER"),
            QStringLiteral("-DSTM32F10X_LD"),
            QStringLiteral("-Iblib"),
            QStringLiteral("-Iclib"),
            QStringLiteral("-Istdlib"),
            QStringLiteral("-Icmsis"),
            QStringLiteral("-Idriver"),
            QStringLiteral("-Ilink"),
            QStringLiteral("-Imain"),
            QStringLiteral("-Icommon"),
            QStringLiteral("-O0")};
}

QStringList ToolkitStm32::cxxFlags(int variant) const
{
    return cFlags(variant);
}

QStringList ToolkitStm32::asmFlags() const
{
    // "-x" and its language are two words: as one word gcc rejects them.
    return {QStringLiteral("-x"),
            QStringLiteral("assembler-with-cpp"),
            QStringLiteral("-mthumb"),
            QStringLiteral("-mcpu=cortex-m3"),
            QStringLiteral("-Wall"),
            QStringLiteral("-fdata-sections"),
            QStringLiteral("-ffunction-sections"),
            QStringLiteral("-O0")};
}

// The -Lblib folder and the target.map file are relative to the working directory the link runs
// in.
QStringList ToolkitStm32::linkFlags() const
{
    // The linker options go through "-Wl,"; the link script is the caller's
    // to add with "-T".
    return {QStringLiteral("-mthumb"),
            QStringLiteral("-mcpu=cortex-m3"),
            QStringLiteral("-specs=nano.specs"),
            QStringLiteral("-Wl,--cref"),
            QStringLiteral("-Wl,--gc-sections"),
            QStringLiteral("-Lblib"),
            QStringLiteral("-lc"),
            QStringLiteral("-lm"),
            QStringLiteral("-lnosys"),
            QStringLiteral("-Wl,-Map=target.map")};
}

QStringList ToolkitStm32::extraFlags() const
{
    return {};
}

QString ToolkitStm32::flasherPath() const
{
    return toolsFolder() + QStringLiteral("/ST Flash Loader/STMFlashLoader");
}

QStringList ToolkitStm32::flasherFlags() const
{
    return {QStringLiteral("-q")};
}
