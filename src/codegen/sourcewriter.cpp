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

#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One task of a generation: what the calling thread found, then what a builder made of it.
struct TaskJob
{
    const Machine* task = nullptr;
    QString name;
    // Written by the builder that took the job, read once it is done.
    QByteArray key;
    bool kept = false;
    bool built = false;
    GenerationRecord::Entry entry;
    GeneratedFiles::Prepared prepared;
};

// Runs work(i) for every i below count on a few threads, the calling thread among them once
// it has run meanwhile(), then hands every i to done(i) on the calling thread, in order: the
// results come out as if made one after the other. work(i) may touch what belongs to i
// only, and reuse the buffer it is given (one per thread). done() is cheap, so it waits
// for the end of all: a wake-up of the calling thread for each job in turn cost more than
// the jobs themselves on a busy machine, where each wake-up waits for a core.
void inOrder(std::size_t count, const std::function<void(std::size_t, QByteArray&)>& work,
             const std::function<void()>& meanwhile, const std::function<void(std::size_t)>& done)
{
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        QByteArray buffer;
        for (std::size_t i = next++; i < count; i = next++) {
            work(i, buffer);
        }
    };
    const std::size_t cores = std::size_t(std::max(1, QThread::idealThreadCount()));
    const std::size_t helpers = std::max<std::size_t>(1, std::min(count, cores - 1));
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        // Out of threads (a process limit): those started and the calling thread do the work.
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    meanwhile();
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    for (std::size_t i = 0; i < count; ++i) {
        done(i);
    }
}

} // namespace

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
    // The model's last change before the tasks are built side by side; from here on it is
    // only read.
    renumberNodes(m_project);
    const SourceGenerator generator(m_project);

    // Texts first, so that only stale generated files are removed and unchanged ones keep
    // their time.
    GeneratedFiles files(folder);
    const GenerationRecord last = GenerationRecord::read(folder);
    GenerationRecord next;
    QStringList failures;
    std::vector<TaskJob> jobs;
    for (int i = 0; i < m_project->taskCount(); ++i) {
        const Machine* task = m_project->machineAt(i);
        const GState* node = generator.nodeOf(task);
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
            SourceGenerator explained(m_project);
            explained.machineSource(task);
            failures << explained.error();
            continue;
        }
        jobs.emplace_back();
        jobs.back().task = task;
        jobs.back().name = QStringLiteral("m%1.c").arg(node->code);
    }

    const auto build = [&](std::size_t i, QByteArray& buffer) {
        TaskJob& job = jobs[i];
        job.key = generator.machineKey(job.task);
        // A task whose model and options are as at the last generation into this folder,
        // and whose file still holds what was written then, is not built again.
        if (!job.key.isEmpty() && last.unchanged(folder, job.name, job.key, buffer)) {
            job.kept = true;
            return;
        }
        const QByteArray code = generator.taskSource(job.task);
        if (code.isEmpty()) {
            return;
        }
        job.built = true;
        job.entry = {job.key, code.size(), GenerationRecord::hashOf(code)};
        job.prepared = GeneratedFiles::prepare(folder, job.name, code);
    };
    const auto take = [&](std::size_t i) {
        const TaskJob& job = jobs[i];
        if (job.kept) {
            files.keep(job.name);
            next.set(job.name, last.entry(job.name));
        } else if (!job.built) {
            SourceGenerator explained(m_project);
            explained.machineSource(job.task);
            failures << explained.error();
        } else {
            files.addPrepared(job.name, job.prepared);
            if (!job.key.isEmpty()) {
                next.set(job.name, job.entry);
            }
        }
    };
    // The shared files' texts are made while the tasks are built.
    QByteArray tables;
    const auto shared = [&] {
        files.add(
            QStringLiteral("task.h"),
            taskHeaderText(m_project->headerText + QLatin1Char('\n') + generator.zarnCodeHeader())
                .toUtf8());
        files.add(QStringLiteral("globaltype.h"), generator.globalTypeText().toUtf8());
        tables = generator.taskCpp().toUtf8();
    };
    inOrder(jobs.size(), build, shared, take);
    files.add(QStringLiteral("task.c"), tables);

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
