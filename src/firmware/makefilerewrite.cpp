#include "firmware/makefilerewrite.h"

#include "codegen/sourcewriter.h"
#include "firmware/buildlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
                                     const QByteArray& sourceText, const QString& armFolder,
                                     QString* note)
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

    const QList<QByteArray> makefileLines = lines(makefile);
    const bool listsSources =
        std::any_of(makefileLines.cbegin(), makefileLines.cend(),
                    [](const QByteArray& line) { return line.startsWith("C_SOURCE"); });
    bool sourcesPlaced = false;
    if (buildMode && !listsSources) {
        // Without a list of its own the make file would build none of the generated sources.
        out += sourceText + '\n';
        sourcesPlaced = true;
        if (note) {
            *note = tr("The make file lists no C_SOURCES: the generated sources were added "
                       "to .rule on a line of their own.");
        }
    }
    bool continued = false;
    for (const QByteArray& line : makefileLines) {
        QByteArray written;
        if (line.startsWith("C_SOURCE")) {
            // The sources on the line itself stay; only a continued line continues.
            const bool continues = line.endsWith('\\');
            const qsizetype assignment = line.indexOf('=');
            QByteArray own = assignment < 0 ? QByteArray() : line.mid(assignment + 1);
            if (continues)
                own.chop(1);
            own = own.trimmed();
            if (buildMode)
                own.replace("Src/main.c", "Src/cvmain.c");
            // The generated sources go in once; a further list line adds to them.
            written = buildMode && !sourcesPlaced ? sourceText : QByteArray("C_SOURCES +=");
            sourcesPlaced = sourcesPlaced || buildMode;
            if (!own.isEmpty())
                written += ' ' + own;
            if (continues)
                written += " \\";
        } else if (line.startsWith("-include")) {
            // The dependency files tell make which sources a changed header reaches; the
            // header run has no use for them.
            if (!buildMode)
                continue;
            written = line;
        } else if (buildMode) {
            written = QByteArray(line).replace("Src/main.c", "Src/cvmain.c");
        } else {
            written = line;
        }
        out += written + '\n';
        continued = written.endsWith('\\');
    }
    // A make file that ends inside a continuation must not take our first line into it.
    if (continued)
        out += '\n';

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
                               const QString& armFolder, QStringList* taskFiles, QString* note)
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
                                    ruleText(makefile, libraries, sourceText, armFolder, note));
}
