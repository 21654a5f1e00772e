#include "shell/maincontrol.h"

#include "files/folders.h"
#include "shell/frame/mainwindow.h"
#include "shell/shelllog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int recentFilesLimit = 10;

} // namespace

MainControl::MainControl(const QString& language, const ServiceFactory& services)
    : interfaceLanguage(language.isEmpty() ? tr("English") : language), m_services(services)
{
}

MainControl::~MainControl()
{
    purgeBuildFolder(QDateTime::currentDateTime());
}

void MainControl::addRecentFile(const QString& path)
{
    recentFiles.removeAll(path);
    recentFiles.prepend(path);
    // A list read from the file may hold more than the limit: it is cut to
    // the limit at once, not one entry per addition.
    while (recentFiles.size() > recentFilesLimit) {
        recentFiles.removeLast();
    }
}

void MainControl::removeRecentFile(const QString& path)
{
    recentFiles.removeAll(path);
}

void MainControl::openNewProjectWindow()
{
    newWindowEx();
}

void MainControl::openProjectWindow(const QString& fileName)
{
    newWindow(fileName);
}

QStringList& MainControl::recentFileList()
{
    return recentFiles;
}

void MainControl::purgeBuildFolder(const QDateTime& now)
{
    const QDir build = buildFolder();
    if (!build.exists()) {
        return;
    }
    const qint64 limit = now.addDays(-1).toSecsSinceEpoch();
    const QFileInfoList entries =
        build.entryInfoList(QDir::Dirs | QDir::Files | QDir::Readable | QDir::Writable |
                                QDir::Hidden | QDir::NoDotAndDotDot,
                            QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Many file systems do not record reads: a folder still being
        // written to by another window is not stale.
        if (entry.isSymLink() || !entry.isDir()) {
            continue;
        }
        if (entry.lastRead().toSecsSinceEpoch() < limit &&
            entry.lastModified().toSecsSinceEpoch() < limit) {
            removeFolder(entry.absoluteFilePath());
        }
    }
}

MainWindow* MainControl::newWindow()
{
    MainWindow* window = createWindow();
    window->showMaximized();
    return window;
}

MainWindow* MainControl::newWindowEx()
{
    MainWindow* window = newWindow();
    window->fileNew();
    return window;
}

MainWindow* MainControl::newWindow(const QString& fileName)
{
    MainWindow* window = newWindow();
    window->fileOpenRecent(fileName);
    return window;
}

void MainControl::quitWindow(MainWindow* window)
{
    if (window && window->isClosing()) {
        window->deleteLater();
    }
}

void MainControl::updatePlatform()
{
    if (platformListRunner.state() != QProcess::NotRunning) {
        qCDebug(lcShell, "update platform is running.");
        return;
    }
    const QString folder = QDir::currentPath();
    // The Python bundled in the installation's tools folder, else the system's.
    const QString bundled = folder + QStringLiteral("/tools/Python27/python");
    const QString python = QFileInfo(bundled).isExecutable() ? bundled : QStringLiteral("python3");
    platformListRunner.close();
    platformListRunner.arguments = {python, folder + QStringLiteral("/tools/corvane.py"),
                                    QStringLiteral("platform"), QStringLiteral("list"),
                                    QStringLiteral("--json-output")};
    platformListRunner.paths.clear();
    platformListRunner.workingFolder.clear();
    platformListRunner.startProcess();
}

void MainControl::platformCheckFinished(int, QProcess::ExitStatus)
{
    platformListRunner.close();
}

void MainControl::platformCmdOutputJson()
{
    const QJsonDocument reply = QJsonDocument::fromJson(platformListRunner.readAllStandardOutput());
    platforms.clear();
    const QJsonArray list = reply.array();
    for (const QJsonValue& element : list) {
        platforms.append(element.toObject().value(QStringLiteral("name")).toString());
    }
}

MainWindow* MainControl::createWindow()
{
    auto* window = new MainWindow(this, m_services);
    window->setInterfaceLanguage(interfaceLanguage);
    connect(window, &MainWindow::quitWindow, this, &MainControl::quitWindow);
    return window;
}
