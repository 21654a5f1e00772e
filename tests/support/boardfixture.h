#pragma once

// The cubeboard fixture copied into a temporary folder with the road project beside it, and
// stand-in tools placed where ToolPaths looks.
#include "files/projectreader.h"
#include "model/project.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace boardfixture {

// The hand-made STM32F100 board's image built by make into outFolder: the
// path of its fw.elf, or empty with make's words in error.
inline QString buildBoardImage(const QString& outFolder, QString* error)
{
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral("make"),
               {QStringLiteral("-C"), QStringLiteral(CORVANE_TEST_DATA "/board"),
                QStringLiteral("O=") + outFolder,
                QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    if (!make.waitForFinished(60000) || make.exitCode() != 0) {
        *error = QString::fromLocal8Bit(make.readAll());
        make.kill();
        make.waitForFinished(1000);
        return QString();
    }
    return outFolder + QStringLiteral("/fw.elf");
}

inline bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// The board project in folder, with road.zarn as "road.zarn"; the project file's path.
inline QString layOut(const QString& folder)
{
    if (!copyTree(QStringLiteral(CORVANE_TEST_DATA "/cubeboard"), folder) ||
        !QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/codegen/road.zarn"),
                     folder + QStringLiteral("/road.zarn"))) {
        return QString();
    }
    return folder + QStringLiteral("/road.zarn");
}

inline Project* readProject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    auto* project = new Project;
    ProjectReader reader;
    if (!reader.readProjectText(project, file.readAll(), true)) {
        delete project;
        return nullptr;
    }
    project->changed = false;
    return project;
}

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable) {
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ARM folder of Debian's tools.
inline QString debianArmFolder()
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
    return gcc.isEmpty() ? QString() : QFileInfo(gcc).absolutePath();
}

} // namespace boardfixture
