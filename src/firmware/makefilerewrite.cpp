#include "firmware/makefilerewrite.h"

#include "codegen/sourcewriter.h"
#include "firmware/buildlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QList<QByteArray> lines(const QByteArray& bytes)
{
    QList<QByteArray> result = bytes.split('\n');
    // The line feed that ends the last line starts no line of its own.
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    for (QByteArray& line : result) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return result;
}

} // namespace

QList<MakefileRewrite::Library> MakefileRewrite::scanLibraries(const QString& folder)
{
    QList<Library> libraries;
    const QDir root(folder + QStringLiteral("/Libs"));
    if (!root.exists()) {
        return libraries;
    }
    const QStringList entries = root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        const QString sourcesPath = root.filePath(entry) + QStringLiteral("/sources");
        if (!QFileInfo(sourcesPath).isFile()) {
            continue;
        }
        Library library;
        library.name = entry;
        QFile sources(sourcesPath);
        if (sources.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : lines(sources.readAll())) {
                if (!line.isEmpty()) {
                    library.sources.append(line);
                }
            }
        } else {
            qCWarning(lcFirmware) << "Not find file:" << sourcesPath;
        }
        const QDir libraryFolder(root.filePath(entry));
        for (const QString& task : libraryFolder.entryList({QStringLiteral("*.task")}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase)) {
            library.taskFiles.append(libraryFolder.absoluteFilePath(task));
        }
        libraries.append(library);
    }
    return libraries;
}

QByteArray MakefileRewrite::ruleText(const QByteArray& makefile, const QList<Library>& libraries,
                                     const QByteArray& sourceText, const QString& armFolder)
{
    const bool buildMode = !sourceText.isEmpty();
    QByteArray out;

    // The libraries' sources first: the first library sets C_SOURCES, each further one adds its
    // own line, and the line always ends, so the make file's first line stays its own.
    out += "C_SOURCES = ";
    for (qsizetype i = 0; i < libraries.size(); ++i) {
        const Library& library = libraries.at(i);
        if (i > 0) {
            out += "C_SOURCES += ";
        }
        const QByteArray name = QFile::encodeName(library.name);
        for (const QByteArray& source : library.sources) {
            out += " Libs/" + name + '/' + source + ' ';
        }
        out += '\n';
    }
    if (libraries.isEmpty()) {
        out += '\n';
    }

    bool sourcesPlaced = false;
    for (const QByteArray& line : lines(makefile)) {
        if (line.startsWith("C_SOURCE")) {
            // The generated sources go in once; a second list line only opens a continuation.
            if (buildMode && !sourcesPlaced) {
                out += sourceText + " \\\n";
                sourcesPlaced = true;
            } else {
                out += "C_SOURCES += \\\n";
            }
        } else if (line.startsWith("-include")) {
            // The dependency files tell make which sources a changed header reaches; the
            // header run has no use for them.
            if (buildMode) {
                out += line + '\n';
            }
        } else if (buildMode) {
            out += QByteArray(line).replace("Src/main.c", "Src/cvmain.c") + '\n';
        } else {
            out += line + '\n';
        }
    }

    out += "C_INCLUDES += -Icorvane\n";
    for (const Library& library : libraries) {
        out += "C_INCLUDES += -ILibs/" + QFile::encodeName(library.name) + '\n';
    }
    const QByteArray tools = QFile::encodeName(armFolder) + '/';
    out += "CC = \"" + tools + "arm-none-eabi-gcc\"\n";
    out += "AS = \"" + tools + "arm-none-eabi-gcc\" -x assembler-with-cpp\n";
    out += "CP = \"" + tools + "arm-none-eabi-objcopy\"\n";
    out += "AR = \"" + tools + "arm-none-eabi-ar\"\n";
    out += "SZ = \"" + tools + "arm-none-eabi-size\"\n";
    out += "header:\n";
    out += "\t@echo $(C_INCLUDES) $(C_DEFS) $(C_SOURCES) $(ASM_SOURCES)\n";
    out += '\n';
    return out;
}

QString MakefileRewrite::write(const QString& folder, const QByteArray& sourceText,
                               const QString& armFolder, QStringList* taskFiles)
{
    const QList<Library> libraries = scanLibraries(folder);
    if (taskFiles) {
        for (const Library& library : libraries) {
            *taskFiles += library.taskFiles;
        }
    }
    QByteArray makefile;
    QFile exported(folder + QStringLiteral("/Makefile"));
    if (exported.exists()) {
        if (exported.open(QIODevice::ReadOnly)) {
            makefile = exported.readAll();
        } else {
            qCWarning(lcFirmware) << "Not find Makefile.";
        }
    }
    return SourceWriter::writeWhole(folder + QStringLiteral("/.rule"),
                                    ruleText(makefile, libraries, sourceText, armFolder));
}
