/*
 * Checks a help launcher that starts an external viewer with a collection path and a
 * remote-control flag, then sends page requests to its standard input. Each test runs inside a
 * fresh temporary folder whose "work" subfolder is the current directory. The fake viewers are
 * shell scripts that append to viewer.log in that folder, and the tests compare the log's lines.
 * init installs the answering message handler and dialog test mode, and cleanup restores them
 * along with PATH and the starting folder. The tests cover reuse, restart after close, warnings or
 * boxes for missing pieces, the PATH search and a time bound on shutdown.
 */
#include "answeringmessages.h"
#include "dialogs/dialogrunner.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "process/helpprocess.h"
#include "shell/commands/helplauncher.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// A viewer that writes its arguments and every line it reads into the
// test's log, one "start" line per start.
const char* const kRecorder = R"(#!/bin/sh
log="@LOG@"
echo start >> "$log"
for arg in "$@"; do echo "arg $arg" >> "$log"; done
while IFS= read -r line; do echo "line $line" >> "$log"; done
)";

// The same, deaf to the request to end.
const char* const kStubborn = R"(#!/bin/sh
trap '' TERM
log="@LOG@"
echo start >> "$log"
while IFS= read -r line; do echo "line $line" >> "$log"; done
while true; do read -r line; done
)";

// Writes the script and gives its owner read, write and execute rights. The result is false if the
// file won't open or the rights can't be set.
bool writeProgram(const QString& path, const char* text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Signal 0 probes whether the process exists without sending anything, and a nonzero return means
// it could not be reached. A pid of 0 or less counts as not gone, so a process that never started
// can't pass as ended.
bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0;
}

} // namespace

class TstHelpLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsViewerWithCollectionAndSendsPages();
    void restartsAViewerThatWasClosed();
    void missingPiecesGetTheirBox_data();
    void missingPiecesGetTheirBox();
    void viewerFoundOnSearchPathOnlyInAbsoluteFolders();
    void stubbornViewerIsGoneWithinTheBound();
    void realAssistantShowsTheManual();

private:
    QStringList log() const;
    QString program(const char* text, const QString& name = QStringLiteral("viewer"));
    void makeCollection();

    // Collects the warnings the launcher reports, so tests can compare them exactly.
    AnsweringMessages m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The starting folder and PATH are saved in init so cleanup can put them back after tests
    // change them.
    QString m_startFolder;
    QByteArray m_path;
};

void TstHelpLauncher::init()
{
    m_startFolder = QDir::currentPath();
    m_path = qgetenv("PATH");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("work"))));
    // Relative paths such as help/corvane.qhc now resolve inside work, while scripts and the log
    // sit one level up.
    QVERIFY(QDir::setCurrent(m_dir->filePath(QStringLiteral("work"))));
    m_messages = AnsweringMessages();
    setMessageHandler(&m_messages);
    // In this mode, dialogs are routed through queued handlers and each one is recorded in runs().
    DialogRunner::setTestMode(true);
}

void TstHelpLauncher::cleanup()
{
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
    qputenv("PATH", m_path);
    QDir::setCurrent(m_startFolder);
    // The temporary folder is deleted only after the current directory has left it.
    m_dir.reset();
}

QStringList TstHelpLauncher::log() const
{
    // A missing log gives an empty list, which tests read as "no viewer ever started".
    QFile file(m_dir->filePath(QStringLiteral("viewer.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TstHelpLauncher::program(const char* text, const QString& name)
{
    const QString path = m_dir->filePath(name);
    // The placeholder becomes an absolute path, so the script logs to the same file whatever its
    // working folder.
    const QString script = QString::fromLatin1(text).replace(
        QStringLiteral("@LOG@"), m_dir->filePath(QStringLiteral("viewer.log")));
    // An empty string signals that the script could not be written.
    return writeProgram(path, script.toUtf8().constData()) ? path : QString();
}

void TstHelpLauncher::makeCollection()
{
    QVERIFY(QDir().mkpath(QStringLiteral("help")));
    // An empty file is enough, because the launcher only checks that the collection exists.
    QFile file(QStringLiteral("help/corvane.qhc"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TstHelpLauncher::startsViewerWithCollectionAndSendsPages()
{
    makeCollection();
    const QString viewer = program(kRecorder);
    auto launcher = std::make_unique<HelpLauncher>(nullptr, viewer);
    // No process exists until the first page is requested.
    QVERIFY(!launcher->process);

    launcher->showPage(QStringLiteral("manual.html"));
    QVERIFY(launcher->process);
    const qint64 pid = launcher->process->processId();
    // A second request goes to the same viewer; the page name goes out as UTF-8.
    launcher->showPage(QStringLiteral("größe.html"));
    const QString collection = QDir::currentPath() + QStringLiteral("/help/corvane.qhc");
    // Six lines are expected: one start, three arguments (the collection passed as an absolute
    // path) and one SetSource line per request.
    const QStringList expected{
        QStringLiteral("start"),
        QStringLiteral("arg -collectionFile"),
        QStringLiteral("arg ") + collection,
        QStringLiteral("arg -enableRemoteControl"),
        QStringLiteral("line SetSource qthelp://corvane.manual/doc/manual.html"),
        QStringLiteral("line SetSource qthelp://corvane.manual/doc/größe.html"),
    };
    // QTRY is needed because the script writes to the log after the launcher returns.
    QTRY_COMPARE(log(), expected);
    QCOMPARE(launcher->process->processId(), pid);
    QVERIFY(m_messages.warnings.isEmpty());
    QVERIFY(DialogRunner::runs().isEmpty());

    launcher.reset();
    // Destroying the launcher must also end its viewer.
    QVERIFY(processGone(pid));
}

void TstHelpLauncher::restartsAViewerThatWasClosed()
{
    makeCollection();
    HelpLauncher launcher(nullptr, program(kRecorder));
    launcher.showPage(QStringLiteral("manual.html"));
    // Five lines are start, three arguments and one SetSource.
    QTRY_COMPARE(log().size(), 5);

    // The user closes the viewer.
    const qint64 first = launcher.process->processId();
    // SIGTERM stands in for the user closing the window, and waitForFinished lets QProcess record
    // the exit.
    QVERIFY(::kill(pid_t(first), SIGTERM) == 0);
    QVERIFY(launcher.process->waitForFinished(5000));

    launcher.showPage(QStringLiteral("manual.html"));
    // Two full runs of five lines each.
    QTRY_COMPARE(log().size(), 10);
    QCOMPARE(log().count(QStringLiteral("start")), 2);
    QCOMPARE(log().last(),
             QStringLiteral("line SetSource qthelp://corvane.manual/doc/manual.html"));
    QVERIFY(launcher.process->processId() != first);
}

void TstHelpLauncher::missingPiecesGetTheirBox_data()
{
    QTest::addColumn<bool>("collection");
    QTest::addColumn<bool>("viewer");
    QTest::newRow("no collection") << false << true;
    QTest::newRow("no viewer") << true << false;
}

void TstHelpLauncher::missingPiecesGetTheirBox()
{
    QFETCH(bool, collection);
    QFETCH(bool, viewer);

    if (collection)
        makeCollection();
    // Nothing called "assistant" on the search path either.
    qputenv("PATH", m_dir->path().toUtf8());
    const QString path = viewer ? program(kRecorder) : m_dir->filePath(QStringLiteral("gone"));
    QString boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    if (!viewer) {
        // Records the next box's text and icon, then accepts it.
        DialogRunner::expect([&](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            QVERIFY(box);
            boxText = box->text();
            boxIcon = box->icon();
            QCOMPARE(box->windowTitle(), QStringLiteral("corvane"));
            d->accept();
        });
    }

    HelpLauncher launcher(nullptr, path);
    launcher.showPage(QStringLiteral("manual.html"));
    // showPage makes one attempt and start() a second, so each kind of failure is reported twice.
    QVERIFY(!launcher.start());
    QCOMPARE(launcher.process->state(), QProcess::NotRunning);
    QVERIFY(log().isEmpty());
    if (!collection) {
        const QString warning = QStringLiteral("The manual %1 is missing.")
                                    .arg(QDir::currentPath() + QStringLiteral("/help/corvane.qhc"));
        QCOMPARE(m_messages.warnings, QStringList({warning, warning}));
        QVERIFY(DialogRunner::runs().isEmpty());
    } else {
        QCOMPARE(boxText, QStringLiteral("Unable to launch Qt Assistant (%1)").arg(path));
        QCOMPARE(boxIcon, QMessageBox::Critical);
        QVERIFY(m_messages.warnings.isEmpty());
        // The second try had no answer queued and was turned down.
        QCOMPARE(DialogRunner::runs().size(), 2);
    }
}

void TstHelpLauncher::viewerFoundOnSearchPathOnlyInAbsoluteFolders()
{
    makeCollection();
    // One "assistant" planted in the working folder, the real one in bin.
    QVERIFY(writeProgram(QStringLiteral("assistant"), "#!/bin/sh\necho planted >> planted.log\n"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("bin"))));
    QVERIFY(!program(kRecorder, QStringLiteral("bin/assistant")).isEmpty());
    // The empty entry, "." and "work" are relative folders, and only the last entry is absolute.
    qputenv("PATH", ":.:work:" + m_dir->filePath(QStringLiteral("bin")).toUtf8());

    // The configured viewer doesn't exist, so the launcher has to search PATH for "assistant".
    HelpLauncher launcher(nullptr, m_dir->filePath(QStringLiteral("gone")));
    launcher.showPage(QStringLiteral("manual.html"));
    QTRY_COMPARE(log().size(), 5);
    QCOMPARE(launcher.process->program(), m_dir->filePath(QStringLiteral("bin/assistant")));
    QVERIFY(!QFile::exists(QStringLiteral("planted.log")));
}

void TstHelpLauncher::stubbornViewerIsGoneWithinTheBound()
{
    makeCollection();
    auto launcher = std::make_unique<HelpLauncher>(nullptr, program(kStubborn));
    launcher->showPage(QStringLiteral("manual.html"));
    // The stubborn script logs no arguments, so start plus one SetSource makes two lines.
    QTRY_COMPARE(log().size(), 2);
    const qint64 pid = launcher->process->processId();

    QElapsedTimer timer;
    timer.start();
    launcher.reset();
    // The script ignores TERM, yet the launcher must end it within 4.5 seconds.
    QVERIFY2(timer.elapsed() < 4500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(processGone(pid));
}

void TstHelpLauncher::realAssistantShowsTheManual()
{
    QVERIFY2(QFileInfo(HelpLauncher::defaultProgram()).isExecutable(),
             "Qt Assistant is missing; scripts/setup.sh installs assistant-qt6");
    QVERIFY2(QFile::exists(QStringLiteral(CORVANE_MANUAL)), CORVANE_MANUAL);
    // The build tree holds the manual where the program looks for it.
    QVERIFY(QDir::setCurrent(QFileInfo(QStringLiteral(CORVANE_MANUAL)).absolutePath() +
                             QStringLiteral("/..")));

    auto launcher = std::make_unique<HelpLauncher>();
    launcher->showPage(QStringLiteral("manual.html"));
    QVERIFY(launcher->process);
    QCOMPARE(launcher->process->state(), QProcess::Running);
    const qint64 pid = launcher->process->processId();
    // This passes either once the write has flushed or when nothing was left pending.
    QVERIFY(launcher->process->waitForBytesWritten(5000) || launcher->process->bytesToWrite() == 0);
    // It keeps running with the page shown.
    QTest::qWait(2000);
    QCOMPARE(launcher->process->state(), QProcess::Running);
    QVERIFY(m_messages.warnings.isEmpty());
    QVERIFY(DialogRunner::runs().isEmpty());

    QElapsedTimer timer;
    timer.start();
    launcher.reset();
    QVERIFY2(timer.elapsed() < 4500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(processGone(pid));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TstHelpLauncher)
#include "tst_helplauncher.moc"
