/*
 * Builds an Arduino sketch in a work folder of its own. The constructor makes the work folder but
 * not src. generate() empties src, renumbers the boxes, collects the parts in the Arduino dialect,
 * and writes one source per task followed by the header, global types, tables and sketch main. The
 * parts list is owned here and deleted on every recollection and in the destructor, which also
 * removes the work folder. Folder warnings are saved so that each collection starts again from
 * them.
 */
#include "codegen/codegenarduino.h"

#include "codegen/codegenlog.h"
#include "codegen/parttext.h"
#include "codegen/sourcewriter.h"
#include "codegen/tasktablestext.h"

#include "model/machine.h"
#include "model/project.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The project's global type block, empty without a project or zarnMachine; whether it is empty
// decides if globaltype.h is written and what each task source is told.
QString globalTypesText(const Project* project)
{
    return project && project->zarnMachine ? project->zarnMachine->block : QString();
}
} // namespace

CodeGenArduino::CodeGenArduino(Project* project) : CodeGen(project)
{
    m_first = false;
    // src is made by the caller, so a generator can find it missing.
    makeWorkFolder(SourceFolder::Leave);
    // The warnings of folder making, kept so that collectTaskParts can reset m_warnings to them
    // and warnings of an earlier run do not pile up.
    m_folderWarnings = m_warnings;
}

CodeGenArduino::~CodeGenArduino()
{
    clearParts();
    removeWorkFolder();
}

QString CodeGenArduino::sketchFolder() const
{
    return workFolder().absolutePath() + QLatin1String("/corvane");
}

QString CodeGenArduino::sourceFolder() const
{
    return sketchFolder() + QLatin1String("/src");
}

void CodeGenArduino::clearParts()
{
    qDeleteAll(m_parts);
    m_parts.clear();
}

void CodeGenArduino::collectTaskParts()
{
    clearParts();
    m_warnings = m_folderWarnings;
    m_parts = collectAllParts(TaskSourceText::Dialect::Arduino);
}

QString CodeGenArduino::writeTaskSource(const PartText& parts)
{
    const Project* owner = project();
    // Tells the text whether debug is on and whether global types exist; warnings raised while
    // making the text go straight into m_warnings.
    const TaskSourceText::Context context{owner && owner->debug, !globalTypesText(owner).isEmpty(),
                                          &m_warnings};
    return writeSourceFile(QLatin1Char('m') + parts.taskId + QLatin1String(".cpp"),
                           TaskSourceText::text(parts, TaskSourceText::Dialect::Arduino, context));
}

QString CodeGenArduino::emptySourceFolder()
{
    // Files the user cannot both read and write are not ours to remove.
    const QFileInfoList files =
        QDir(sourceFolder())
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::Readable |
                           QDir::Writable | QDir::NoDotAndDotDot);
    // Stops at the first file it cannot remove and leaves the rest in place; that file's name goes
    // into the message.
    for (const QFileInfo& file : files) {
        if (!QFile::remove(file.absoluteFilePath())) {
            return tr(
                qPrintable(QLatin1String("Remove source file error: /src") + file.fileName()));
        }
    }
    return QString();
}

QString CodeGenArduino::writeSketchMain()
{
    const QString path = sketchFolder() + QLatin1String("/corvane.ino");
    // A platform's libs may bring the sketch main; it stays as it came.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        return QString();
    }
    QFile resource(QStringLiteral(":/images/corvane.ino"));
    if (!resource.open(QIODevice::ReadOnly)) {
        return tr("resource file lost, please re-install the corvane application!");
    }
    const QByteArray bytes = resource.readAll();
    QFile file(path);
    // NewOnly makes the open fail if the file appeared after the check, so an existing sketch main
    // is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        return tr("Cannot write file corvane.ino");
    }
    return QString();
}

QString CodeGenArduino::generate()
{
    Project* owner = project();
    if (!owner) {
        return QString();
    }
    if (!hasWorkFolder()) {
        return workFolderName() + QLatin1String(" not created");
    }
    const QString removeFailure = emptySourceFolder();
    if (!removeFailure.isEmpty()) {
        return removeFailure;
    }
    // The tables index tasks by their box codes.
    SourceWriter::renumberNodes(owner);
    collectTaskParts();

    // Failures are gathered rather than returned at once, so one unwritable file does not stop the
    // other files from being written.
    QStringList failures;
    const auto keep = [&failures](const QString& failure) {
        if (!failure.isEmpty()) {
            failures << failure;
        }
    };
    // A task source failure also goes to the log and warnings(); the later files' failures go only
    // to the returned text.
    for (const PartText* parts : std::as_const(m_parts)) {
        const QString failure = writeTaskSource(*parts);
        if (!failure.isEmpty()) {
            qCDebug(lcCodegen).noquote() << failure;
            m_warnings << failure;
            failures << failure;
        }
    }
    const auto write = [this](const QString& name, const QString& text, const QString& failure) {
        return writeSourceFile(name, text).isEmpty() ? QString() : failure;
    };
    QString error;
    const QString header = TaskTablesText::taskHeader(&error);
    // When building the header text fails, that error is kept and no task.h is written.
    keep(error.isEmpty()
             ? write(QStringLiteral("task.h"), header, tr("Cannot write file src/task.h"))
             : error);
    if (!globalTypesText(owner).isEmpty()) {
        keep(write(QStringLiteral("globaltype.h"), TaskTablesText::globalTypes(owner),
                   tr("Cannot write file src/globaltype.h")));
    }
    const QString tables = TaskTablesText::text(m_parts, owner->debug, &error);
    keep(error.isEmpty()
             ? write(QStringLiteral("task.cpp"), tables, tr("Cannot write file src/task.cpp"))
             : error);
    keep(writeSketchMain());
    return failures.join(QLatin1Char('\n'));
}

bool CodeGenArduino::setPlatformDir(const QString& name)
{
    const QString platform = platformFolderPath(name);
    if (platform.isEmpty()) {
        return false;
    }
    m_platformFolderName = name;
    // Only the platform's libs folder is copied, over the sketch folder with replacement; a sketch
    // main it brings then stops writeSketchMain from writing its own.
    return copyFolder(platform + QLatin1String("/libs"), sketchFolder(), true);
}

void CodeGenArduino::notifyChanged()
{
    setChanged();
}
