/*
 * Every window is made by createWindow, which hands it the shared service factory and the language
 * and routes its quitWindow signal back here for deferred deletion. The recent list is a plain
 * string list, most recent first. updatePlatform runs the platform-list query asynchronously:
 * output chunks gather in m_platformReply until the run is done, then platformCmdOutputJson
 * refills platforms. Destruction purges build folders untouched for a day.
 */
#include "shell/maincontrol.h"

#include "files/folders.h"
#include "files/json.h"
#include "shell/frame/mainwindow.h"
#include "shell/shelllog.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int recentFilesLimit = 10;

} // namespace

MainControl::MainControl(const QString& language, const ServiceFactory& services)
    : interfaceLanguage(language.isEmpty() ? tr("English") : language), m_services(services)
{
}

MainControl::~MainControl()
{
    // The purge uses the moment of destruction, so folders from sessions more than a day old go on
    // exit.
    purgeBuildFolder(QDateTime::currentDateTime());
}

void MainControl::addRecentFile(const QString& path)
{
    // Removing first keeps each path once: adding "b" to [a, b, c] gives [b, a, c].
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
    // One day before now, in seconds; a folder is stale only when both its last read and its last
    // modification are older than this.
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
        // deleteLater waits for the event loop, so the window is not deleted while its own signal
        // is still being emitted.
        window->deleteLater();
    }
}

void MainControl::updatePlatform()
{
    // m_platformList is a QPointer, so it turns null once the finished run is deleted; a call
    // while one runs only logs.
    if (m_platformList && m_platformList->isRunning()) {
        qCDebug(lcShell, "update platform is running.");
        return;
    }
    QString python = tools.python();
    if (python.isEmpty()) {
        // With no interpreter found, the bare name python3 is given to the run.
        python = QStringLiteral("python3");
    }
    auto* run = new ToolRun(this);
    m_platformList = run;
    m_platformReply.clear();
    connect(run, &ToolRun::output, this,
            [this](const QByteArray& chunk) { m_platformReply += chunk; });
    connect(run, &ToolRun::done, this, [this, run](bool ok, int, const QString& reason) {
        run->deleteLater();
        // A failed run's partial output is dropped, and platformCmdOutputJson, which clears
        // platforms first, gets the empty reply.
        if (!ok) {
            qCDebug(lcShell) << "platform list:" << reason;
            m_platformReply.clear();
        }
        platformCmdOutputJson(m_platformReply);
        m_platformReply.clear();
    });
    ToolRun::Request request;
    request.program = python;
    request.arguments = {tools.platformLauncher(), QStringLiteral("platform"),
                         QStringLiteral("list"), QStringLiteral("--json-output")};
    request.limitMs = platformListLimitMs;
    request.name = QStringLiteral("PlatformIO");
    run->start(request);
}

void MainControl::platformCmdOutputJson(const QByteArray& reply)
{
    // Cleared first, so a reply that is not a JSON list leaves no stale names behind.
    platforms.clear();
    bool success = false;
    const QVariant list = parseJson(QString::fromUtf8(reply), success);
    if (!success || list.typeId() != QMetaType::QVariantList) {
        return;
    }
    for (const QVariant& element : list.toList()) {
        // An element that is not a map or has no name adds an empty name.
        platforms.append(element.toMap().value(QStringLiteral("name")).toString());
    }
}

MainWindow* MainControl::createWindow()
{
    // The window gets this controller as its WindowControl.
    auto* window = new MainWindow(this, m_services);
    window->setInterfaceLanguage(interfaceLanguage);
    connect(window, &MainWindow::quitWindow, this, &MainControl::quitWindow);
    return window;
}
