// The board road in a real window, offscreen, with the real tools: a project opened in a
// trusted folder takes in its STM32CubeMX project, Build holds the window while make runs
// and ends with "Build finished.", the desktop commands reach the desktop, and a window
// closed mid-build ends make.
#include "answeringmessages.h"
#include "boardfixture.h"
#include "dialogs/dialogrunner.h"
#include "files/filedialogs.h"
#include "files/folders.h"
#include "firmware/stm32commands.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

namespace {

void answerTrust(bool yes)
{
    DialogRunner::expect([yes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
}

Stm32Commands* commandsOf(MainWindow* window)
{
    return qobject_cast<Stm32Commands*>(window->commandBoardCommands());
}

} // namespace

class TestFirmwareWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openLoadsAndBuildBuilds();
    void closingMidBuildEndsMake();
    void cancelEndsAHungMake();

private:
    ServiceFactory services(const ToolPaths& tools = ToolPaths(QString(),
                                                               qEnvironmentVariable("PATH")));
    MainWindow* openWindow(MainControl& control);

    AnsweringMessages m_boxes;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_projectFile;
    QList<QUrl> m_opened;
};

void TestFirmwareWindow::init()
{
    DialogRunner::setTestMode(true);
    DialogRunner::clear();
    setMessageHandler(&m_boxes);
    QFile::remove(trustFilePath());
    m_root = std::make_unique<QTemporaryDir>();
    m_projectFile = boardfixture::layOut(m_root->path() + QStringLiteral("/board ä"));
    QVERIFY(!m_projectFile.isEmpty());
    QVERIFY(QFile::setPermissions(m_projectFile, QFile::ReadOwner | QFile::WriteOwner));
    m_opened.clear();
}

void TestFirmwareWindow::cleanup()
{
    QCOMPARE(DialogRunner::pending(), 0);
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_root.reset();
}

ServiceFactory TestFirmwareWindow::services(const ToolPaths& tools)
{
    ServiceFactory factory = programServices(tools);
    factory.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
    factory.openDesktop = [this](const QUrl& url) {
        m_opened << url;
        return true;
    };
    return factory;
}

MainWindow* TestFirmwareWindow::openWindow(MainControl& control)
{
    MainWindow* window = control.newWindow();
    answerTrust(true);
    window->fileOpenRecent(m_projectFile);
    return window;
}

void TestFirmwareWindow::openLoadsAndBuildBuilds()
{
    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(commandsOf(window.get()));
    QVERIFY(QTest::qWaitFor(
        [&window] {
            return window->statusBar()->currentMessage() == QLatin1String("Load Cube ok.");
        },
        60000));
    QCOMPARE(window->project()->framework, QStringLiteral("F1"));

    // Open STM32CubeMX hands the .ioc to the desktop; Explore Source the folder.
    window->stm32Cube();
    window->stm32Explore();
    QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(m_projectFile).absolutePath() +
                                                        QStringLiteral("/board.ioc")),
                                    QUrl::fromLocalFile(QFileInfo(m_projectFile).absolutePath())}));

    window->stm32Build();
    QVERIFY(commandsOf(window.get())->isBusy());
    QVERIFY(window->buildProgress()->isVisible());
    QVERIFY(window->buildProgress()->isModal() ||
            window->buildProgress()->windowModality() == Qt::WindowModal);
    QVERIFY(QTest::qWaitFor([&window] { return !commandsOf(window.get())->isBusy(); }, 100000));
    const QString output = window->outputView()->toPlainText();
    QVERIFY2(output.endsWith(QLatin1String("Build finished.")), qPrintable(output));
    QVERIFY(!window->buildProgress()->isVisible());
    // The manual's picture of a finished build.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    QVERIFY(window->grab().save(QStringLiteral(CORVANE_PICTURES "/manual-build.png")));
    QVERIFY(QFile::exists(QFileInfo(m_projectFile).absolutePath() +
                          QStringLiteral("/build/board.elf")));
    // The load's change was saved before the build; the build itself changed nothing.
    QVERIFY(!window->project()->changed);
    QCOMPARE(m_boxes.warnings, QStringList());
}

void TestFirmwareWindow::closingMidBuildEndsMake()
{
    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(QTest::qWaitFor(
        [&window] {
            return window->statusBar()->currentMessage() == QLatin1String("Load Cube ok.");
        },
        60000));
    window->stm32Build();
    Stm32Commands* commands = commandsOf(window.get());
    QVERIFY(commands->isBusy());
    const qint64 pid = commands->makeRun()->processId();
    QVERIFY(pid > 0);
    window.reset();
    QVERIFY(::kill(pid_t(pid), 0) != 0);
}

void TestFirmwareWindow::cancelEndsAHungMake()
{
    // Our own make, where the program's tools are looked for: the header run ends at once,
    // the build hangs.
    const QString tools = m_root->path() + QStringLiteral("/program/tools");
    boardfixture::writeFile(tools + QStringLiteral("/make/make"),
                            "#!/bin/sh\ncase \"$*\" in *header*) exit 0;; esac\nexec sleep 30\n",
                            true);
    ToolPaths paths(tools, qEnvironmentVariable("PATH"));
    MainControl control(QStringLiteral("English"), services(paths));
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(QTest::qWaitFor(
        [&window] {
            return window->statusBar()->currentMessage() == QLatin1String("Load Cube ok.");
        },
        60000));
    window->stm32Build();
    Stm32Commands* commands = commandsOf(window.get());
    QVERIFY(commands->isBusy());
    const qint64 pid = commands->makeRun()->processId();
    auto* cancel = window->buildProgress()->findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!commands->isBusy());
    QVERIFY(::kill(pid_t(pid), 0) != 0);
    QVERIFY(!window->buildProgress()->isVisible());
    QVERIFY(window->outputView()->toPlainText().endsWith(QLatin1String("Build failed: cancelled")));

    // The next build runs.
    window->stm32Build();
    QVERIFY(commandsOf(window.get())->isBusy());
}

QTEST_MAIN(TestFirmwareWindow)
#include "tst_firmwarewindow.moc"
