#include "codegen/codegen.h"

#include "codegen/codegenlog.h"
#include "codegen/parttext.h"
#include "codegen/taskcollector.h"

#include "files/folders.h"
#include "model/project.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>

CodeGen::CodeGen(Project* project) : QObject(project), m_project(project) {}

CodeGen::~CodeGen() = default;

QString CodeGen::sourceFolder() const
{
    return m_workFolder.absolutePath() + QLatin1String("/link");
}

void CodeGen::makeWorkFolder(SourceFolder source)
{
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    const QDir build = buildFolder();
    QDir dir = build;
    // Where the build folder could not be made, buildFolder() falls back to a folder above
    // it: a work folder there could never be removed again, so none is made.
    const bool isBuildFolder =
        build.absolutePath() ==
        QDir(QDir::homePath() + QLatin1String("/corvane/build")).absolutePath();
    m_workFolderMade = isBuildFolder && dir.mkdir(name) && dir.cd(name);
    if (!m_workFolderMade) {
        const QString text = name + QLatin1String(" not created");
        qCDebug(lcCodegen).noquote() << text;
        m_warnings << text;
    }
    m_workFolder = QDir(build.absolutePath() + QLatin1Char('/') + name);
    m_workFolderName = name;
    if (m_workFolderMade && source == SourceFolder::Make && !QDir().mkpath(sourceFolder())) {
        qCDebug(lcCodegen) << "link not created";
        m_warnings << QStringLiteral("link not created");
    }
}

void CodeGen::removeWorkFolder()
{
    // Only a folder this generator made is ever removed.
    if (m_workFolderMade) {
        removeFolderTree(m_workFolder.absolutePath());
        m_workFolderMade = false;
    }
}

void CodeGen::setChanged()
{
    m_changed = true;
    if (m_project) {
        m_project->workFolderName.clear();
    }
}

QList<PartText*> CodeGen::collectAllParts(TaskSourceText::Dialect dialect)
{
    TaskCollector collector(m_project, dialect);
    const QList<PartText*> parts = collector.collectProject();
    m_warnings += collector.warnings();
    return parts;
}

void CodeGen::collectOneTask(Machine* task, PartText* parts, TaskSourceText::Dialect dialect)
{
    TaskCollector collector(m_project, dialect);
    collector.collectTask(task, parts);
    m_warnings += collector.warnings();
}

void CodeGen::collectOneState(GState* state, PartText* parts, TaskSourceText::Dialect dialect)
{
    TaskCollector collector(m_project, dialect);
    collector.collectState(state, parts);
    m_warnings += collector.warnings();
}

bool CodeGen::removeFolderTree(const QString& path)
{
    return removeFolder(path);
}

bool CodeGen::copyFolder(const QString& source, const QString& target, bool replace)
{
    return ::copyFolder(source, target, replace, true);
}

bool CodeGen::copyFile(const QString& source, const QString& target, bool replace)
{
    QString destination = target;
    destination.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (source == destination) {
        return true;
    }
    if (!QFileInfo::exists(source)) {
        return false;
    }
    if (replace && QFileInfo::exists(destination)) {
        QFile::remove(destination);
    }
    if (!QFile::copy(source, destination)) {
        return false;
    }
    QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
    return true;
}

QString CodeGen::platformFolderPath(const QString& name) const
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return QString();
    }
    QDir platform = QDir::current();
    if (!platform.cd(name) || !hasWorkFolder()) {
        return QString();
    }
    return platform.absolutePath();
}

QString CodeGen::writeTaskSource(const PartText& parts, TaskSourceText::Dialect dialect) const
{
    return writeSourceFile(QLatin1Char('m') + parts.taskId + QLatin1String(".c"),
                           TaskSourceText::text(parts, dialect));
}

QString CodeGen::writeSourceFile(const QString& name, const QString& text) const
{
    const QString path = sourceFolder() + QLatin1Char('/') + name;
    const auto failed = [&path](const QString& reason) {
        return QObject::tr("Cannot write file %1:\n%2").arg(QDir::toNativeSeparators(path), reason);
    };
    // Writing through a link would change a file that is not ours.
    if (QFileInfo(path).isSymLink()) {
        return failed(tr("it is a symbolic link"));
    }
    // Written beside its place and renamed over it: a failed write leaves the old file
    // whole. Unlike a save file it is not synced to the disk; these files are made again
    // from the project at will, and the sync cost most of the generation's time.
    QTemporaryFile file(path + QLatin1String(".XXXXXX"));
    const QByteArray bytes = text.toUtf8();
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        return failed(file.errorString());
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        return failed(qt_error_string(errno));
    }
    file.setAutoRemove(false);
    return QString();
}
