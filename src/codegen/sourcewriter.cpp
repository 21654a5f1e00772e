#include "codegen/sourcewriter.h"

#include "codegen/generatedfiles.h"
#include "codegen/generationrecord.h"
#include "codegen/sourcegenerator.h"

#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <future>

SourceWriter::SourceWriter(Project* project) : m_project(project) {}

QString SourceWriter::writeWhole(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // A save file writes through a link into its target, which is not ours to replace.
    if (info.isSymLink()) {
        return tr("Cannot write file %1: %2")
            .arg(QDir::toNativeSeparators(path), tr("it is a symbolic link"));
    }
    // Bytes that would not change stay untouched, so make does not rebuild what they feed.
    if (GeneratedFiles::holds(path, bytes)) {
        return QString();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return tr("Cannot write file %1: %2").arg(QDir::toNativeSeparators(path), reason);
    }
    return QString();
}

QString SourceWriter::sourceFolder(const QString& projectFile)
{
    return QFileInfo(projectFile).absolutePath() + QLatin1String("/corvane");
}

bool SourceWriter::isGeneratedName(const QString& name)
{
    static const QRegularExpression taskSource(QStringLiteral("\\Am[0-9]+\\.c\\z"));
    return name == QLatin1String("task.h") || name == QLatin1String("task.c") ||
           name == QLatin1String("globaltype.h") || taskSource.match(name).hasMatch();
}

QStringList SourceWriter::removeGeneratedFiles(const QString& folder, const QStringList& keep)
{
    QStringList failures;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link is never followed nor removed: what it points at is not ours.
        if (entry.isSymLink() || !entry.isFile() || !isGeneratedName(entry.fileName()) ||
            keep.contains(entry.fileName())) {
            continue;
        }
        QFile file(entry.absoluteFilePath());
        if (!file.remove()) {
            failures << tr("Cannot remove file %1: %2")
                            .arg(QDir::toNativeSeparators(entry.absoluteFilePath()),
                                 file.errorString());
        }
    }
    return failures;
}

bool SourceWriter::hasLiveTask() const
{
    return m_project->zarnMachine && !SourceGenerator(m_project).liveTasks().isEmpty();
}

void SourceWriter::renumberNodes(Project* project)
{
    Machine* zarn = project ? project->zarnMachine : nullptr;
    if (!zarn) {
        return;
    }
    int next = 0;
    bool changed = false;
    for (GState* node : zarn->states) {
        if (node && !node->deleted) {
            changed = changed || node->code != next;
            ++next;
        }
    }
    if (changed) {
        zarn->renumberStates();
        project->markChanged();
    }
}

QStringList SourceWriter::genSourceFilesOnly(const QString& projectFile)
{
    if (!m_project) {
        return {};
    }
    if (projectFile.isEmpty()) {
        return {tr("Save the project first: its sources are written beside the project file.")};
    }
    if (!hasLiveTask()) {
        return {tr("Must have at least one task!")};
    }
    const QString folder = sourceFolder(projectFile);
    const QFileInfo info(folder);
    if (info.exists() && (!info.isDir() || info.isSymLink())) {
        return {
            tr("Cannot write into %1: it is not a folder.").arg(QDir::toNativeSeparators(folder))};
    }
    if (!info.exists() && !QDir().mkpath(folder)) {
        return {tr("Cannot create folder %1.").arg(QDir::toNativeSeparators(folder))};
    }
    return writeInto(folder);
}

QStringList SourceWriter::genSourceExport(const QString& folder)
{
    if (!m_project) {
        return {};
    }
    if (!hasLiveTask()) {
        return {tr("Must have at least one task!")};
    }
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) {
        return {
            tr("Cannot write into %1: it is not a folder.").arg(QDir::toNativeSeparators(folder))};
    }
    return writeInto(QDir(folder).absolutePath());
}

QStringList SourceWriter::writeInto(const QString& folder)
{
    SourceGenerator generator(m_project);
    renumberNodes(m_project);

    // Texts first, so that only stale generated files are removed and unchanged ones keep
    // their time.
    GeneratedFiles files(folder);
    const GenerationRecord last = GenerationRecord::read(folder);
    // The recorded files are read and hashed on a thread of their own while the keys of
    // the tasks are made.
    std::future<QSet<QString>> checked =
        std::async(std::launch::async, [&last, &folder] { return last.intactFiles(folder); });
    GenerationRecord next;
    QStringList failures;
    files.add(QStringLiteral("task.h"),
              taskHeaderText(m_project->headerText + QLatin1Char('\n') + generator.zarnCodeHeader())
                  .toUtf8());
    files.add(QStringLiteral("globaltype.h"), generator.globalTypeText().toUtf8());
    struct Task
    {
        Machine* task;
        QString name;
        QByteArray key;
    };
    QList<Task> tasks;
    for (int i = 0; i < m_project->taskCount(); ++i) {
        Machine* task = m_project->machineAt(i);
        GState* node = generator.nodeOf(task);
        if (node && node->deleted) {
            continue;
        }
        // A dirty task's block holds its whole raw source: with the regenerated functions
        // around it the file cannot build, so it is not written.
        if (task && task->dirty) {
            failures << tr("Have error for task: %1!").arg(node ? node->name : task->name);
            continue;
        }
        if (!node) {
            // Without a task box there is no text; the generator says why.
            generator.machineSource(task);
            failures << generator.error();
            continue;
        }
        tasks.append({task, QStringLiteral("m%1.c").arg(node->code), generator.machineKey(task)});
    }
    const QSet<QString> intact = checked.get();
    for (const auto& [task, name, key] : std::as_const(tasks)) {
        // A task whose model and options are as at the last generation into this folder,
        // and whose file still holds what was written then, is not built again.
        if (!key.isEmpty() && last.unchanged(name, key, intact)) {
            files.keep(name);
            next.set(name, last.entry(name));
            continue;
        }
        const QByteArray code = generator.machineSource(task);
        if (code.isEmpty()) {
            failures << generator.error();
            continue;
        }
        files.add(name, code);
        if (!key.isEmpty()) {
            next.set(name, {key, code.size(), GenerationRecord::hashOf(code)});
        }
    }
    files.add(QStringLiteral("task.c"), generator.taskCpp().toUtf8());

    failures = removeGeneratedFiles(folder, files.names()) + failures;
    failures += files.commit();
    for (const QString& name : files.names()) {
        if (files.failed(name)) {
            next.remove(name);
        }
    }
    // Without a record the next generation builds every task: nothing to report.
    next.write(folder);
    return failures;
}
