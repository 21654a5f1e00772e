#include "firmware/makefilerewrite.h"

#include "codegen/sourcewriter.h"
#include "firmware/buildlog.h"
#include "firmware/bytelines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>

namespace {

// make joins a line to the next one when it ends in an odd number of backslashes; an even
// number stands for itself, and so does a backslash that a blank follows.
bool continues(const QByteArray& line)
{
    qsizetype backslashes = 0;
    while (backslashes < line.size() && line.at(line.size() - 1 - backslashes) == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// A library's name reaches make in its variables and rules, and the shell in every command
// that passes its sources on; neither has quoting for it. make splits words at a blank, reads
// "#" as a comment, "$" as a reference, ":" as a rule and a backslash at the end as a joined
// line; the shell reads the backslash, the quotes, the backtick and "; & | < > ( ) { }" as its
// own syntax and expands "* ? [" into file names.
bool makeAndShellReadAsOneWord(const QByteArray& name)
{
    static const QByteArray refused = QByteArrayLiteral("`#$\\\"';&|<>()*?[{}:");
    for (const char c : name) {
        if (std::isspace(static_cast<unsigned char>(c)) || refused.contains(c))
            return false;
    }
    return true;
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
            for (const QByteArray& line : ByteLines::split(sources.readAll())) {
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

    // make drops one CR before a line feed and none at the end of a last line that no line
    // feed ends: the CR that stays is part of the line.
    QList<QByteArray> makefileLines = ByteLines::split(makefile);
    if (makefile.endsWith('\r'))
        makefileLines.last() += '\r';
    // Only the first line of a logical line says what it is: a line that the one before
    // continues is part of that one, whatever it begins with.
    bool listsSources = false;
    bool inside = false;
    for (const QByteArray& line : makefileLines) {
        listsSources = listsSources || (!inside && line.startsWith("C_SOURCE"));
        inside = continues(line);
    }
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
    inside = false;
    bool dropping = false;
    bool continued = false;
    for (const QByteArray& line : makefileLines) {
        const bool starts = !inside;
        inside = continues(line);
        if (starts) {
            // The dependency files tell make which sources a changed header reaches; the
            // header run has no use for them. Their continuation lines go with them.
            dropping = !buildMode && line.startsWith("-include");
        }
        if (dropping)
            continue;
        QByteArray written;
        if (starts && line.startsWith("C_SOURCE")) {
            // The sources on the line itself stay as make read them, and with them the line's
            // end: a continuation stays one, and a backslash that a blank follows stays a word.
            const qsizetype assignment = line.indexOf('=');
            QByteArray own;
            if (assignment >= 0) {
                own = line.mid(assignment + 1);
                while (own.startsWith(' ') || own.startsWith('\t'))
                    own.remove(0, 1);
            } else if (inside) {
                own = "\\";
            }
            if (buildMode)
                own.replace("Src/main.c", "Src/cvmain.c");
            // The generated sources go in once; a further list line adds to them.
            written = buildMode && !sourcesPlaced ? sourceText : QByteArray("C_SOURCES +=");
            sourcesPlaced = sourcesPlaced || buildMode;
            if (!own.isEmpty())
                written += ' ' + own;
        } else if (buildMode) {
            written = QByteArray(line).replace("Src/main.c", "Src/cvmain.c");
        } else {
            written = line;
        }
        out += written + ByteLines::endOf(written);
        continued = continues(written);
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
    for (const Library& library : libraries) {
        if (!makeAndShellReadAsOneWord(QFile::encodeName(library.name))) {
            return tr("Cannot write .rule: make or the shell cannot read the name of the library "
                      "folder %1 (a blank or one of ` # $ \\ \" ' ; & | < > ( ) * ? [ { } : "
                      "in it).")
                .arg(QDir::toNativeSeparators(folder + QStringLiteral("/Libs/") + library.name));
        }
    }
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
