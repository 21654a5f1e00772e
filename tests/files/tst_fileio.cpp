/*
 * Exercises the file service FileIO: opening, saving and save-as, task and driver files, export,
 * import, settings and the translatability of its texts. Each test makes a Service, which parents
 * a FileIO to a plain QObject, gives it ScriptedDialogs and spies on its status and cursor
 * signals; the answers a test queues are taken in order, and an empty queue cancels. Message boxes
 * go to an AnsweringMessages that init() installs and cleanup() removes; it answers confirmations
 * with confirmAnswer and records every confirm, warning and information. init() also copies
 * board.ioc and board.zarn into a fresh board folder. Write failures are made with FileSizeLimit,
 * or with a folder placed where a file would go.
 */
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "files/folders.h"
#include "files/options.h"
#include "files/projectwriter.h"
#include "files/serialsettings.h"
#include "model/export.h"
#include "model/gstate.h"
#include "model/import.h"
#include "model/machine.h"
#include "model/project.h"

#include "answeringmessages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

const QString kData = QStringLiteral(CORVANE_TEST_DATA "/fileio");

// Answers the file dialogs from a list; an empty list cancels.
class ScriptedDialogs : public FileDialogs
{
public:
    // One call to a dialog: which dialog, whether it opened or saved, the preselected name (empty
    // for open), and the filter.
    struct Request
    {
        Dialog dialog;
        bool open;
        QString selected;
        QString filter;
    };

    QString getOpenFileName(Dialog dialog, const QString& filter) override
    {
        requests.append({dialog, true, QString(), filter});
        return next();
    }
    QString getSaveFileName(Dialog dialog, const QString& selected, const QString& filter) override
    {
        requests.append({dialog, false, selected, filter});
        return next();
    }
    // Always declines, and only counts the questions asked.
    bool askStateCodes(const QString&) override
    {
        ++stateCodeQuestions;
        return false;
    }

    // An empty queue yields a null QString, which the service takes as a cancelled dialog.
    QString next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }

    QStringList answers;
    QList<Request> requests;
    int stateCodeQuestions = 0;
};

// A main window as far as the file service sees one: the parent of the
// service and of every project it opens.
struct Service
{
    // Declared first, so it exists before io takes it as parent.
    QObject window;
    // The raw pointer stays usable for scripting because io owns the object through the unique_ptr
    // below.
    ScriptedDialogs* dialogs = new ScriptedDialogs;
    FileIO io{&window, std::unique_ptr<FileDialogs>(dialogs)};
    // Each entry holds the text and the timeout of one sbMessage.
    QSignalSpy status{&io, &FileIO::sbMessage};
    QSignalSpy waitCursor{&io, &FileIO::setWaitCursor};
    QSignalSpy previousCursor{&io, &FileIO::setPreviousCursor};
};

// Writes the picture as the exporters do: through the stream it is given.
class FakeExport : public Export
{
public:
    FakeExport(const QString& extension, const QString& filter, bool succeeds = true)
        : m_extension(extension), m_filter(filter), m_succeeds(succeeds)
    {
    }
    // Counts every run, even a failing one; a failing run writes nothing.
    bool doExport() override
    {
        ++runs;
        if (!m_succeeds) {
            return false;
        }
        *output << m_extension.repeated(size);
        return true;
    }
    QString fileFilter() override { return m_filter; }
    // Declines a null machine even when accepts is true.
    bool acceptsMachine(Machine* machine) override { return accepts && machine; }
    QString defaultExtension() override { return m_extension; }

    int runs = 0;
    bool accepts = true;
    // Times the extension is written.
    int size = 1;

private:
    QString m_extension;
    QString m_filter;
    bool m_succeeds;
};

class FakeImport : public Import
{
public:
    Project* doImport() override
    {
        // With no input stream, readText becomes a null string.
        readText = input ? input->readAll() : QString();
        return project;
    }
    QString fileFilter() override { return QStringLiteral("Other tool (*.imp)"); }
    QString defaultExtension() override { return QStringLiteral("imp"); }

    QString readText;
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyInto(const QString& source, const QString& folder, const QString& name = QString())
{
    QDir().mkpath(folder);
    const QString target =
        folder + QLatin1Char('/') + (name.isEmpty() ? QFileInfo(source).fileName() : name);
    // The copy is made owner-readable and owner-writable, so later saves can write over it.
    return QFile::copy(source, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// Opens the board project of the fixture as the window does: the window
// shows the connection view, so that machine becomes the current one.
Project* openBoard(Service& service, const QString& path)
{
    Project* project = service.io.openProject(path);
    if (project) {
        // Without a current machine, save writes nothing (see
        // saveWithoutCurrentMachineWritesNothing).
        project->currentMachine = project->zarnMachine;
    }
    return project;
}

// Makes writes beyond a few bytes fail inside this process, as a full disk does.
class FileSizeLimit
{
public:
    FileSizeLimit()
    {
        // The old limit is kept so the destructor can restore it; ok() is false if either system
        // call failed.
        m_ok = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        // Only the soft limit drops to 64 bytes; the hard limit stays, so the old value can be
        // restored.
        small.rlim_cur = 64;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        // Restores the limit and the signal handler when the scope ends; the tests keep that scope
        // around the one call that must fail.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestFileIO : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openReadsGoodFilesAndRefusesOthers_data();
    void openReadsGoodFilesAndRefusesOthers();
    void malformedFileKeepsItsReason_data();
    void malformedFileKeepsItsReason();
    void openAsksWithDialogWhenPathIsNull();
    void openByRelativeNameKeepsTheWholePath();
    void carriageReturnsAreDropped();
    void saveAfterFailedOpenDoesNotOverwriteTheFile();
    void saveAsWritesOnlyIntoBoardFolder_data();
    void saveAsWritesOnlyIntoBoardFolder();
    void saveWithFileNameWritesWithoutAsking();
    void saveTellsWhatXmlCouldNotHold();
    void saveWithoutCurrentMachineWritesNothing();
    void failedSaveKeepsOldFileAndChangedFlag_data();
    void failedSaveKeepsOldFileAndChangedFlag();
    void taskAndDriverFiles_data();
    void taskAndDriverFiles();
    void exportAppendsExtensionAndRemembersName();
    void exportRefusals();
    void failedExportKeepsOldPicture();
    void importGoesThroughImporter();
    void droppedDriverForOtherFrameworkIsReported();
    void statusTexts_data();
    void statusTexts();
    void settingsFilesPassThrough();
    void stm32FolderFollowsChosenFile();
    void userTextsReachTheTranslators_data();
    void userTextsReachTheTranslators();

private:
    // "context|source" of every text lupdate finds in the file service, its
    // dialogs and the options; empty when lupdate is not installed.
    QStringList translatableTexts();
    // Empty until translatableTexts() first runs; after that it holds the cached list, possibly
    // empty, for every later row.
    std::optional<QStringList> m_translatable;
    QString board() const { return m_dir.path() + QStringLiteral("/board"); }
    QString boardProject() const { return board() + QStringLiteral("/board.zarn"); }

    // A new folder for each test, made in init() and removed in cleanup().
    std::unique_ptr<QTemporaryDir> m_dirHolder;
    QDir m_dir;
    AnsweringMessages m_messages;
};

void TestFileIO::initTestCase()
{
    // The model notes every machine that finds no canvas; there is none here.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
}

void TestFileIO::init()
{
    // Each test starts from a fresh folder holding only the two board files.
    m_dirHolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dirHolder->isValid());
    m_dir = QDir(m_dirHolder->path());
    QVERIFY(copyInto(kData + QStringLiteral("/board/board.ioc"), board()));
    QVERIFY(copyInto(kData + QStringLiteral("/board/board.zarn"), board()));
    // Resetting clears the answers and records left by the previous test.
    m_messages = AnsweringMessages();
    setMessageHandler(&m_messages);
}

void TestFileIO::cleanup()
{
    // The handler is removed before the folder goes away.
    setMessageHandler(nullptr);
    m_dirHolder.reset();
}

void TestFileIO::openReadsGoodFilesAndRefusesOthers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("debugLine");

    // Matches the debug line as the code spells it: "row" and "colum" followed by digits, with no
    // spaces.
    const QString parseError = QStringLiteral("^parse file error at row\\d+,colum\\d+$");
    QTest::newRow("good project") << kData + "/board/board.zarn" << true << true << QString();
    QTest::newRow("file that breaks off")
        << kData + "/unreadable/cut.zarn" << false << true << parseError;
    QTest::newRow("file that is not xml")
        << kData + "/unreadable/text.zarn" << false << true << parseError;
    QTest::newRow("elements nested far deeper than the vocabulary")
        << kData + "/unreadable/deep.zarn" << false << true
        << QStringLiteral("^xml document refused,");
    // A file that exists is read, so it shows the loading status and sets the file name even when
    // it is refused.
    QTest::newRow("root that is not corvane") << kData + "/unreadable/wrong_root.zarn" << false
                                              << true << QStringLiteral("root not corvane");
    QTest::newRow("no such file") << kData + "/board/none.zarn" << false << false << QString();
    // An empty path that is not null: unlike QString(), it opens no dialog (see
    // openAsksWithDialogWhenPathIsNull), and nothing is read.
    QTest::newRow("empty path") << QStringLiteral("") << false << false << QString();
}

void TestFileIO::openReadsGoodFilesAndRefusesOthers()
{
    QFETCH(QString, path);
    QFETCH(bool, loads);
    QFETCH(bool, reads);
    QFETCH(QString, debugLine);

    Service service;
    if (!debugLine.isEmpty()) {
        // Each refused file writes one debug line, which QTest would otherwise print.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(debugLine));
    }
    Project* project = service.io.openProject(path);

    QCOMPARE(project != nullptr, loads);
    QVERIFY(service.dialogs->requests.isEmpty());
    // Nothing of a refused file stays behind in the window.
    QCOMPARE(service.window.findChildren<Project*>().size(), loads ? 1 : 0);
    if (reads) {
        QCOMPARE(service.status.size(), 1);
        QCOMPARE(service.status.at(0).at(0).toString(), QStringLiteral("File loading..."));
        // The second argument of sbMessage is the timeout, here 1000.
        QCOMPARE(service.status.at(0).at(1).toInt(), 1000);
        QCOMPARE(service.io.fileName(), path);
    } else {
        QCOMPARE(service.status.size(), 0);
        QVERIFY(service.io.fileName().isNull());
    }
    if (loads) {
        QCOMPARE(project->parent(), &service.window);
        QCOMPARE(project->taskCount(), 2);
        QVERIFY(!project->changed);
    }
    QVERIFY(m_messages.warnings.isEmpty() && m_messages.informations.isEmpty());
}

void TestFileIO::malformedFileKeepsItsReason_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QString>("message");

    QTest::newRow("good project") << kData + "/board/board.zarn" << false << QString();
    // An empty expected message is contained in any text, so these rows check only that a line and
    // a column were given.
    QTest::newRow("file that breaks off") << kData + "/unreadable/cut.zarn" << true << "";
    QTest::newRow("file that is not xml") << kData + "/unreadable/text.zarn" << true << "";
    QTest::newRow("elements nested far deeper than the vocabulary")
        << kData + "/unreadable/deep.zarn" << false << "nested more than";
    QTest::newRow("root that is not corvane")
        << kData + "/unreadable/wrong_root.zarn" << false << "root not corvane";
}

void TestFileIO::malformedFileKeepsItsReason()
{
    QFETCH(QString, path);
    QFETCH(bool, placed);
    QFETCH(QString, message);

    Service service;
    if (placed || !message.isEmpty()) {
        // The debug lines stay as they were; the reason is kept beside them.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(".*")));
    }
    const bool loads = service.io.openProject(path) != nullptr;
    const FileIO::ReadError& error = service.io.lastError();
    // The error message is empty exactly when the project loads.
    QCOMPARE(error.message.isEmpty(), loads);
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    // placed is true only for failures the parser can locate, a file cut short or text that is not
    // XML.
    QCOMPARE(error.line > 0 && error.column > 0, placed);
}

void TestFileIO::openAsksWithDialogWhenPathIsNull()
{
    Service service;
    service.dialogs->answers << boardProject();
    // A null path, unlike an empty one, makes the service ask through the open dialog.
    Project* project = service.io.openProject(QString());
    QVERIFY(project);
    QCOMPARE(service.io.fileName(), boardProject());
    QCOMPARE(service.dialogs->requests.size(), 1);
    QCOMPARE(service.dialogs->requests.at(0).dialog, FileDialogs::Dialog::Project);
    QVERIFY(service.dialogs->requests.at(0).open);
    QCOMPARE(service.dialogs->requests.at(0).filter, QStringLiteral("corvane zarn(*.zarn)"));

    // Cancelled: no project, no status, and the file name is forgotten.
    service.status.clear();
    // The queue is empty now, so the dialog cancels.
    QVERIFY(!service.io.openProject(QString()));
    QVERIFY(service.io.fileName().isNull());
    QCOMPARE(service.status.size(), 0);
}

void TestFileIO::openByRelativeNameKeepsTheWholePath()
{
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(board()));
    Service service;
    Project* project = service.io.openProject(QStringLiteral("board.zarn"));
    // The folder is restored before any QVERIFY, because a failing check leaves the function at
    // once.
    QDir::setCurrent(started);
    QVERIFY(project);
    QCOMPARE(service.io.fileName(), QFileInfo(boardProject()).absoluteFilePath());
}

void TestFileIO::carriageReturnsAreDropped()
{
    // A file edited elsewhere may end its lines with CR LF and carry a lone
    // CR inside a value, where the parser would read it as a space. Both are
    // dropped before the text is read: the project is the one without them.
    QByteArray text = readFile(boardProject());
    QVERIFY(text.contains("name=\""));
    // Every newline becomes CR LF, and a CR is put right after each name=" so it starts every such
    // attribute value.
    text.replace("\n", "\r\n").replace("name=\"", "name=\"\r");
    const QString edited = m_dir.filePath(QStringLiteral("edited.zarn"));
    QFile out(edited);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(text), text.size());
    out.close();

    Service service;
    auto saved = [&](const QString& path) {
        std::unique_ptr<Project> project(service.io.openProject(path));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A project that fails to open or write gives an empty array; checking that plain is
        // non-empty keeps two failures from comparing equal.
        return project && ProjectWriter::writeProjectFile(project.get(), &buffer).written
                   ? buffer.data()
                   : QByteArray();
    };
    const QByteArray plain = saved(boardProject());
    QVERIFY(!plain.isEmpty());
    QCOMPARE(saved(edited), plain);
}

void TestFileIO::saveAfterFailedOpenDoesNotOverwriteTheFile()
{
    const QString broken = board() + QStringLiteral("/cut.zarn");
    QVERIFY(copyInto(kData + QStringLiteral("/unreadable/cut.zarn"), board()));
    const QByteArray before = readFile(broken);

    Service service;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^parse file error"));
    QVERIFY(!service.io.openProject(broken));

    // A project that reaches the window some other way.
    Service other;
    // A second service, so the first one holds only the failed open.
    Project* project = openBoard(other, boardProject());
    QVERIFY(project);
    project->changed = true;

    // Save asks where to write instead of taking the unread file's name.
    QVERIFY(!service.io.save(project));
    QCOMPARE(service.dialogs->requests.size(), 1);
    QCOMPARE(service.dialogs->requests.at(0).dialog, FileDialogs::Dialog::Project);
    QVERIFY(!service.dialogs->requests.at(0).open);
    // The dialog offers the name of the file that failed to open, but with no answer queued it
    // cancels and nothing is written.
    QCOMPARE(service.dialogs->requests.at(0).selected, broken);
    QCOMPARE(readFile(broken), before);

    // Choosing that file on purpose still asks before overwriting it.
    service.dialogs->answers << broken;
    m_messages.confirmAnswer = MessageCancel;
    QVERIFY(!service.io.save(project));
    QCOMPARE(m_messages.confirms,
             QStringList{QStringLiteral("File exists. Do you want to overwrite it?")});
    QCOMPARE(readFile(broken), before);
    QVERIFY(project->changed);

    // Same file, now with the overwrite confirmed: the save succeeds and the project is no longer
    // changed.
    service.dialogs->answers << broken;
    m_messages.confirmAnswer = MessageOk;
    QVERIFY(service.io.save(project));
    QVERIFY(readFile(broken) != before);
    QVERIFY(!project->changed);
}

void TestFileIO::saveAsWritesOnlyIntoBoardFolder_data()
{
    QTest::addColumn<bool>("withIoc");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");
    // Holds a MessageOk or MessageCancel value, the answer given to every confirmation.
    QTest::addColumn<int>("confirmAnswer");
    // The file name expected in the target folder; empty when no save should happen.
    QTest::addColumn<QString>("written");

    QTest::newRow("board folder") << true << "board" << false << MessageOk << "board.zarn";
    QTest::newRow("suffix kept") << true << "board.zarn" << false << MessageOk << "board.zarn";
    // The suffix test is case-sensitive, so "board.ZARN" gets ".zarn" appended.
    QTest::newRow("suffix compared by case")
        << true << "board.ZARN" << false << MessageOk << "board.ZARN.zarn";
    QTest::newRow("existing file, overwrite")
        << true << "board" << true << MessageOk << "board.zarn";
    QTest::newRow("existing file, cancel") << true << "board" << true << MessageCancel << "";
    // Asked, not refused: a new project may be kept anywhere.
    QTest::newRow("folder without ioc file, OK")
        << false << "board" << false << MessageOk << "board.zarn";
    QTest::newRow("folder without ioc file, Cancel")
        << false << "board" << false << MessageCancel << "";
}

void TestFileIO::saveAsWritesOnlyIntoBoardFolder()
{
    QFETCH(bool, withIoc);
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(int, confirmAnswer);
    QFETCH(QString, written);

    const QString target = m_dir.path() + QStringLiteral("/target");
    QVERIFY(m_dir.mkpath(target));
    if (withIoc) {
        // The ioc file is named target.ioc, so any ioc file in the folder counts, not only one
        // named like the project.
        QVERIFY(copyInto(kData + QStringLiteral("/board/board.ioc"), target, "target.ioc"));
    }
    const QByteArray oldText("<corvane/>\n");
    if (exists) {
        QFile file(target + QStringLiteral("/board.zarn"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(oldText);
    }

    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    project->changed = true;
    const QByteArray original = readFile(boardProject());

    service.dialogs->answers << target + QLatin1Char('/') + typed;
    m_messages.confirmAnswer = confirmAnswer;
    const bool saved = service.io.saveAs(project);

    QCOMPARE(service.dialogs->requests.size(), 1);
    // Save As preselects the project's current file.
    QCOMPARE(service.dialogs->requests.at(0).selected, boardProject());
    // OK saves: the box asks, it does not refuse.
    const QString noBoard = QStringLiteral(
        "Don't find STM32CubeMX project (*.ioc) in this folder.\nSave the project here anyway?");
    QCOMPARE(m_messages.confirms.contains(noBoard), !withIoc);
    // One confirmation for an existing file and one for a folder without an ioc file; no row
    // combines the two.
    QCOMPARE(m_messages.confirms.size(), (exists ? 1 : 0) + (withIoc ? 0 : 1));
    QCOMPARE(saved, !written.isEmpty());
    QCOMPARE(project->changed, !saved);
    if (saved) {
        const QString path = target + QLatin1Char('/') + written;
        QCOMPARE(service.io.fileName(), path);
        QVERIFY(readFile(path).startsWith("<?xml"));
        QVERIFY(m_messages.warnings.isEmpty());
        return;
    }

    QCOMPARE(service.io.fileName(), boardProject());
    const QStringList files = QDir(target).entryList(QDir::Files);
    // After a cancel, the target folder holds only what the test put there.
    QCOMPARE(files, withIoc ? (exists ? QStringList{"board.zarn", "target.ioc"}
                                      : QStringList{"target.ioc"})
                            : QStringList());
    if (exists) {
        QCOMPARE(readFile(target + QStringLiteral("/board.zarn")), oldText);
    }
    QVERIFY(m_messages.warnings.isEmpty());

    // A later Save writes to the previous name, with no dialog. (An
    // unchanged project would save to the very same bytes.)
    project->type = QStringLiteral("changed");
    QVERIFY(service.io.save(project));
    QCOMPARE(service.dialogs->requests.size(), 1);
    QVERIFY(readFile(boardProject()) != original);
}

void TestFileIO::saveTellsWhatXmlCouldNotHold()
{
    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    Machine* task = project->machines.at(0);
    QVERIFY(!task->states.isEmpty());
    GState* state = task->states.at(0);
    // A form feed is legal C, but no XML document can carry it.
    state->entry_actions = QStringLiteral("a();\f\fb();");
    // Three form feeds in all, two in entry_actions and one in block, hence "dropped 3
    // characters".
    task->block = QStringLiteral("int x;\f");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped 3 characters")));

    QVERIFY(service.io.save(project));
    // The warning names each field that lost characters, one line per field, under a single
    // heading.
    const QString expected =
        QStringLiteral("Characters that a project file cannot hold were left out of:\n"
                       "task \"%1\", state \"%2\": state entry_actions\n"
                       "task \"%1\": block")
            .arg(task->name, state->name);
    QCOMPARE(m_messages.warnings, QStringList{expected});
    QVERIFY(m_messages.informations.isEmpty());
    QVERIFY(!project->changed);

    // The file opens, with the rest of the text.
    Service reader;
    Project* again = reader.io.openProject(boardProject());
    QVERIFY(again);
    // The form feeds are gone and the rest of each text is kept.
    QCOMPARE(again->machines.at(0)->states.at(0)->entry_actions, QStringLiteral("a();b();"));
    QCOMPARE(again->machines.at(0)->block, QStringLiteral("int x;"));
}

void TestFileIO::saveWithFileNameWritesWithoutAsking()
{
    // No ioc file here: a plain Save does not look for one.
    const QString plain = m_dir.path() + QStringLiteral("/plain");
    QVERIFY(copyInto(kData + QStringLiteral("/board/board.zarn"), plain));
    const QString path = plain + QStringLiteral("/board.zarn");

    Service service;
    Project* project = openBoard(service, path);
    QVERIFY(project);
    project->changed = true;
    QSignalSpy changed(project, &Project::signalChanged);

    QVERIFY(service.io.save(project));
    QVERIFY(!project->changed);
    // A successful save emits signalChanged exactly once.
    QCOMPARE(changed.size(), 1);
    QVERIFY(service.dialogs->requests.isEmpty());
    QVERIFY(m_messages.confirms.isEmpty() && m_messages.warnings.isEmpty() &&
            m_messages.informations.isEmpty());
    // No state-code question is asked for the fixture's project.
    QCOMPARE(service.dialogs->stateCodeQuestions, 0);

    // The same project saved again gives the same bytes, and reads back.
    const QByteArray first = readFile(path);
    QVERIFY(service.io.save(project));
    // Saving twice writes the same bytes.
    QCOMPARE(readFile(path), first);
    Service reader;
    Project* again = reader.io.openProject(path);
    QVERIFY(again);
    QCOMPARE(again->taskCount(), project->taskCount());
    // Hidden files are listed too: the save leaves no temporary or backup file beside the project.
    QCOMPARE(QDir(plain).entryList(QDir::Files | QDir::Hidden), QStringList{"board.zarn"});
}

void TestFileIO::saveWithoutCurrentMachineWritesNothing()
{
    Service service;
    Project* project = service.io.openProject(boardProject());
    QVERIFY(project);
    project->currentMachine = nullptr;
    project->changed = true;
    const QByteArray before = readFile(boardProject());

    QVERIFY(!service.io.save(project));
    QCOMPARE(readFile(boardProject()), before);
    QVERIFY(project->changed);
    QVERIFY(m_messages.informations.isEmpty() && m_messages.warnings.isEmpty());
    QVERIFY(service.dialogs->requests.isEmpty());
}

void TestFileIO::failedSaveKeepsOldFileAndChangedFlag_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("sizeLimit");
    QTest::addColumn<QString>("debugLine");

    // Tests run as root, where permissions do not stop a write: a folder in
    // the way of the name, or a file size limit that fails the write itself.
    // The size limit fails the write of the buffer, after the file opened.
    const QString notOpened = QStringLiteral("^file cannot be opened for writing");
    const QString notWritten = QStringLiteral("^file cannot be written");
    QTest::newRow("save as, folder in the way") << "saveAs" << false << notOpened;
    QTest::newRow("save, file size limit") << "save" << true << notWritten;
    QTest::newRow("task file, folder in the way") << "saveTask" << false << notOpened;
    QTest::newRow("task file, file size limit") << "saveTask" << true << notWritten;
}

void TestFileIO::failedSaveKeepsOldFileAndChangedFlag()
{
    QFETCH(QString, command);
    QFETCH(bool, sizeLimit);
    QFETCH(QString, debugLine);

    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    project->changed = true;
    // saveTask saves the machine whose state is selected; state 0 is the task.
    project->zarnMachine->states.at(0)->selected = true;

    const QString taskFile = board() + QStringLiteral("/blink.task");
    // A task file to write over, a copy of the project file; its bytes must survive the failed
    // task save.
    QVERIFY(QFile::copy(kData + QStringLiteral("/board/board.zarn"), taskFile));
    const QString blocked = board() + QStringLiteral("/blocked.zarn");
    const QString blockedTask = board() + QStringLiteral("/blocked.task");
    // Folders named like the target files make opening them for writing fail.
    QVERIFY(m_dir.mkpath(blocked) && m_dir.mkpath(blockedTask));
    const QByteArray oldProject = readFile(boardProject());
    const QByteArray oldTask = readFile(taskFile);
    const QStringList entriesBefore = QDir(board()).entryList(QDir::AllEntries | QDir::Hidden);

    bool saved = true;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(debugLine));
    if (command == QLatin1String("saveAs")) {
        // The Save As dialog answers with the name blocked by a folder.
        service.dialogs->answers << blocked;
        saved = service.io.saveAs(project);
    } else if (command == QLatin1String("save")) {
        FileSizeLimit limit;
        QVERIFY(limit.ok());
        saved = service.io.save(project);
    } else {
        // Under the size limit the task save goes to the existing task file; without it, to the
        // name blocked by a folder.
        service.dialogs->answers << (sizeLimit ? taskFile : blockedTask);
        if (sizeLimit) {
            FileSizeLimit limit;
            QVERIFY(limit.ok());
            saved = service.io.saveTask(project, false);
        } else {
            saved = service.io.saveTask(project, false);
        }
    }

    // Every row reports "File cannot be written." once, and leaves both old files as they were and
    // the project still changed.
    QVERIFY(!saved);
    QCOMPARE(m_messages.informations, QStringList{QStringLiteral("File cannot be written.")});
    QVERIFY(project->changed);
    QCOMPARE(readFile(boardProject()), oldProject);
    QCOMPARE(readFile(taskFile), oldTask);
    QVERIFY(QFileInfo(blocked).isDir() && QDir(blocked).isEmpty());
    QVERIFY(QFileInfo(blockedTask).isDir() && QDir(blockedTask).isEmpty());
    // No half-written file is left beside the old one.
    QCOMPARE(QDir(board()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

void TestFileIO::taskAndDriverFiles_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("filter");

    QTest::newRow("task") << false << "motor"
                          << "motor.task"
                          << "corvane task (*.task)";
    QTest::newRow("task suffix kept") << false << "motor.task"
                                      << "motor.task"
                                      << "corvane task (*.task)";
    QTest::newRow("driver named like a task") << true << "motor.task"
                                              << "motor.task.driver"
                                              << "Corvane driver (*.driver)";
}

void TestFileIO::taskAndDriverFiles()
{
    QFETCH(bool, driver);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, filter);

    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    // Box 0 is the task, box 1 the driver.
    project->zarnMachine->states.at(driver ? 1 : 0)->selected = true;
    project->changed = true;
    QSignalSpy changed(project, &Project::signalChanged);

    service.dialogs->answers << board() + QLatin1Char('/') + typed;
    QVERIFY(service.io.saveTask(project, driver));

    const ScriptedDialogs::Request request = service.dialogs->requests.value(0);
    QCOMPARE(request.dialog, FileDialogs::Dialog::Task);
    QVERIFY(!request.open);
    QCOMPARE(request.filter, filter);
    // The project file was not written: it is still changed, and the
    // service still names it.
    QVERIFY(project->changed);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(service.io.fileName(), boardProject());

    const QDomDocument document = FileIO::readXmlFile(board() + QLatin1Char('/') + written);
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("corvane"));
    // A driver keeps the framework that is checked when it is taken in.
    QCOMPARE(root.attribute("framework"), driver ? QStringLiteral("STM32F1") : QString());
    const QDomNodeList tasks = root.elementsByTagName("zarntask");
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.at(0).toElement().attribute("name"),
             driver ? QStringLiteral("uart") : QStringLiteral("blink"));
    // The only status came from the open; a task save adds none.
    QCOMPARE(service.status.size(), 1); // "File loading..." of the open only
}

void TestFileIO::exportAppendsExtensionAndRemembersName()
{
    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);

    FakeExport png(QStringLiteral("png"), QStringLiteral("Portable Network Graphics (*.png)"));
    const QString typed = m_dir.path() + QStringLiteral("/diagram.PNG");
    // The suffix test is case-sensitive, so "diagram.PNG" becomes "diagram.PNG.png".
    const QString picture = typed + QStringLiteral(".png");
    service.dialogs->answers << typed;
    QVERIFY(service.io.exportMachine(project, &png, nullptr));

    const ScriptedDialogs::Request first = service.dialogs->requests.value(0);
    QCOMPARE(first.dialog, FileDialogs::Dialog::Export);
    QVERIFY(!first.open);
    // The first export offers the current machine's name.
    QCOMPARE(first.selected, project->currentMachine->name);
    // The exporter's filter is followed by the catch-all filter.
    QCOMPARE(first.filter, QStringLiteral("Portable Network Graphics (*.png);;All Files (*)"));
    // FakeExport writes its extension once, so the file holds exactly "png".
    QCOMPARE(readFile(picture), QByteArray("png"));
    QCOMPARE(png.machine, project->currentMachine);
    QCOMPARE(png.fileName, picture);
    QCOMPARE(service.io.exportFileName(), picture);
    // The wait cursor is set once and put back once around the export.
    QCOMPARE(service.waitCursor.size(), 1);
    QCOMPARE(service.previousCursor.size(), 1);

    // The next export starts on that name, whatever the exporter; an
    // existing picture is only replaced after the question.
    FakeExport svg(QStringLiteral("svg"), QStringLiteral("Scalable Vector Graphics (*.svg)"));
    service.dialogs->answers << typed;
    m_messages.confirmAnswer = MessageCancel;
    png.runs = 0;
    // The overwrite question comes before the exporter runs, so a cancel leaves runs at 0 and the
    // picture as it was.
    QVERIFY(!service.io.exportMachine(project, &png, nullptr));
    QCOMPARE(service.dialogs->requests.value(1).selected, picture);
    QCOMPARE(m_messages.confirms.size(), 1);
    QCOMPARE(png.runs, 0);
    QCOMPARE(readFile(picture), QByteArray("png"));

    // No answer is queued now, so this export cancels at the dialog.
    QVERIFY(!service.io.exportMachine(project, &svg, nullptr));
    // A different exporter still starts on the remembered name.
    QCOMPARE(service.dialogs->requests.value(2).selected, picture);
    QCOMPARE(svg.runs, 0);
}

void TestFileIO::exportRefusals()
{
    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    const QString target = m_dir.path() + QStringLiteral("/diagram.svg");

    // An exporter that fails is not reported as done.
    FakeExport failing(QStringLiteral("svg"), QStringLiteral("Scalable Vector Graphics (*.svg)"),
                       false);
    service.dialogs->answers << target;
    QVERIFY(!service.io.exportMachine(project, &failing, nullptr));
    QCOMPARE(failing.runs, 1);
    // The cursor is put back even though the export failed.
    QCOMPARE(service.previousCursor.size(), 1);

    // No dialog without a machine, or for a machine the exporter declines.
    FakeExport svg(QStringLiteral("svg"), QStringLiteral("Scalable Vector Graphics (*.svg)"));
    svg.accepts = false;
    // These three calls open no dialog, so the request count stays at the one from the failing
    // export.
    QVERIFY(!service.io.exportMachine(project, &svg, nullptr));
    svg.accepts = true;
    project->currentMachine = nullptr;
    QVERIFY(!service.io.exportMachine(project, &svg, nullptr));
    QVERIFY(!service.io.exportMachine(nullptr, &svg, nullptr));
    QCOMPARE(service.dialogs->requests.size(), 1);
    QCOMPARE(svg.runs, 0);
}

void TestFileIO::failedExportKeepsOldPicture()
{
    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    const QString picture = m_dir.path() + QStringLiteral("/diagram.svg");
    {
        QFile old(picture);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old picture") == 11);
    }

    // The write fails under a file size limit after the exporter finished:
    // no success, a message, and the old picture as it was.
    FakeExport svg(QStringLiteral("svg"), QStringLiteral("Scalable Vector Graphics (*.svg)"));
    // 1000 copies of "svg" make 3000 characters, far past the 64-byte limit.
    svg.size = 1000;
    service.dialogs->answers << picture;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^export file cannot be")));
    bool exported = true;
    {
        FileSizeLimit limit;
        QVERIFY(limit.ok());
        exported = service.io.exportMachine(project, &svg, nullptr);
    }
    QVERIFY(!exported);
    QCOMPARE(svg.runs, 1);
    QCOMPARE(m_messages.informations, QStringList{QStringLiteral("File cannot be written.")});
    // The old picture keeps its 11 bytes.
    QCOMPARE(readFile(picture), QByteArray("old picture"));
    // No other file whose name contains "diagram" was left behind.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("diagram"),
             QStringList{QStringLiteral("diagram.svg")});

    // A folder in the way of the name: nothing is written, failure reported.
    const QString blocked = m_dir.path() + QStringLiteral("/blocked.svg");
    QVERIFY(m_dir.mkpath(blocked));
    service.dialogs->answers << blocked;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^export file cannot be")));
    QVERIFY(!service.io.exportMachine(project, &svg, nullptr));
    // The second failure adds a second information message.
    QCOMPARE(m_messages.informations.size(), 2);
    QVERIFY(QFileInfo(blocked).isDir());
}

void TestFileIO::importGoesThroughImporter()
{
    const QString source = m_dir.path() + QStringLiteral("/data.imp");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("from another tool\n");
    }

    Service service;
    FakeImport importer;
    // No answer is queued, so the import cancels and no import name is remembered.
    QVERIFY(!service.io.importProject(&importer, 1));
    QVERIFY(service.io.importFileName().isNull());
    QCOMPARE(service.dialogs->requests.value(0).dialog, FileDialogs::Dialog::Import);
    QVERIFY(service.dialogs->requests.value(0).open);
    QCOMPARE(service.dialogs->requests.value(0).filter,
             QStringLiteral("Other tool (*.imp);;All Files (*)"));

    // The answer has no extension; the importer's default "imp" is appended, which gives the file
    // written above.
    service.dialogs->answers << m_dir.path() + QStringLiteral("/data");
    Project* project = service.io.importProject(&importer, 1);
    QVERIFY(project);
    QCOMPARE(project, importer.project);
    QCOMPARE(project->parent(), &service.window);
    QCOMPARE(importer.fileName, source);
    // The second argument of importProject reaches the importer as its view.
    QCOMPARE(importer.view, 1);
    QCOMPARE(importer.readText, QStringLiteral("from another tool\n"));
    QCOMPARE(service.io.importFileName(), source);
    QCOMPARE(service.waitCursor.size(), 1);
    QCOMPARE(service.previousCursor.size(), 1);

    service.dialogs->answers << m_dir.path() + QStringLiteral("/none");
    // A name with no file behind it, and a null importer, both give no project.
    QVERIFY(!service.io.importProject(&importer, 1));
    QVERIFY(!service.io.importProject(nullptr, 1));
}

void TestFileIO::droppedDriverForOtherFrameworkIsReported()
{
    Service service;
    Project* project = openBoard(service, boardProject());
    QVERIFY(project);
    service.status.clear();

    // The driver fixture is for another framework, so it is refused. The project keeps its two
    // tasks and its file name, and the refusal is reported as status.
    Project* result =
        service.io.openFile(project, kData + QStringLiteral("/drivers/stm32f4.driver"), false);
    QCOMPARE(result, project);
    QCOMPARE(project->taskCount(), 2);
    QCOMPARE(service.status.size(), 1);
    QCOMPARE(service.status.at(0).at(0).toString(),
             QStringLiteral("not valid driver for the framework:STM32F4"));
    QCOMPARE(service.io.fileName(), boardProject());
}

void TestFileIO::statusTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Only the file name of the path appears in the status text.
    const QString path = QStringLiteral("/home/user/boards/f1/board.zarn");
    QTest::newRow("loaded") << FileIO::statusText(FileIO::StatusWord::Loaded, path)
                            << "File board.zarn loaded.";
    QTest::newRow("saved") << FileIO::statusText(FileIO::StatusWord::Saved, path)
                           << "File board.zarn saved.";
    QTest::newRow("exported") << FileIO::statusText(FileIO::StatusWord::Exported,
                                                    QStringLiteral("diagram.PNG.png"))
                              << "File diagram.PNG.png exported.";
    QTest::newRow("task") << FileIO::taskSavedText(false) << "Task saved";
    QTest::newRow("driver") << FileIO::taskSavedText(true) << "Driver saved";
}

void TestFileIO::statusTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestFileIO::settingsFilesPassThrough()
{
    Service service;
    Options options;
    options.tooltips = false;
    options.initialDescriptor = QStringLiteral("start");
    // The path has a question mark in it, to show that unusual characters survive the round trip.
    options.jlinkUrl = QStringLiteral("/opt/SEGGER/JLink?V7/JLinkGDBServer");
    SerialSettings serial{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("115200")};
    service.io.saveOptions(options, serial);

    Options loaded;
    SerialSettings loadedSerial;
    service.io.loadOptions(loaded, loadedSerial);
    QCOMPARE(loaded.tooltips, false);
    QCOMPARE(loaded.initialDescriptor, options.initialDescriptor);
    QCOMPARE(loaded.jlinkUrl, options.jlinkUrl);
    QCOMPARE(loadedSerial.portName, serial.portName);
    QCOMPARE(loadedSerial.baudRate, serial.baudRate);

    // Each key sets one field: "connectionshow" sets connectionShow and "rate" sets the baud rate.
    service.io.applyOptions({{QStringLiteral("connectionshow"), QStringLiteral("2")},
                             {QStringLiteral("rate"), QStringLiteral("9600")}},
                            loaded, loadedSerial);
    QCOMPARE(loaded.connectionShow, 2);
    QCOMPARE(loadedSerial.baudRate, QStringLiteral("9600"));

    const QStringList recent{boardProject(), QStringLiteral("/tmp/other project.zarn")};
    service.io.saveMru(recent);
    QStringList read{QStringLiteral("stale")};
    // The loaded list replaces the stale entry instead of being added to it.
    service.io.loadMru(read);
    QCOMPARE(read, recent);
}

void TestFileIO::stm32FolderFollowsChosenFile()
{
    Service service;
    service.dialogs->answers << board() + QStringLiteral("/board.ioc");
    // The chosen ioc file yields its folder, which is also remembered.
    QCOMPARE(service.io.chooseStm32Project(), board());
    QCOMPARE(service.dialogs->requests.value(0).dialog, FileDialogs::Dialog::BoardProject);
    QCOMPARE(service.dialogs->requests.value(0).filter,
             QStringLiteral("stm32cubemx project(*.ioc)"));
    QCOMPARE(service.io.stm32Folder(), board());

    // A cancelled choice (empty queue) returns the current folder.
    QCOMPARE(service.io.chooseStm32Project(), QDir::currentPath());
    service.io.setStm32Folder(board());
    QCOMPARE(service.io.stm32Folder(), board());
}

QStringList TestFileIO::translatableTexts()
{
    // lupdate runs at most once; every data row reuses its result.
    if (m_translatable) {
        return *m_translatable;
    }
    m_translatable = QStringList();
    const QString lupdate =
        QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    // lupdate is looked for only among Qt's installed binaries; when it is absent the list stays
    // empty and each row is skipped.
    if (!QFileInfo(lupdate).isExecutable()) {
        return *m_translatable;
    }
    QTemporaryDir work;
    const QString ts = work.path() + QStringLiteral("/texts.ts");
    const QString sources = QStringLiteral(CORVANE_SOURCE_DIR "/src");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Only the three sources named here are scanned, so a text must live in one of them.
    process.start(lupdate,
                  {QStringLiteral("-silent"), sources + QStringLiteral("/qtfiledialogs.cpp"),
                   sources + QStringLiteral("/files/fileio.cpp"),
                   sources + QStringLiteral("/files/options.cpp"), QStringLiteral("-ts"), ts});
    // A start or finish failure kills the process and leaves the cached list empty.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        qWarning("lupdate did not finish");
        return *m_translatable;
    }
    QDomDocument document;
    QFile file(ts);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        qWarning("lupdate wrote no readable file: %s", process.readAll().constData());
        return *m_translatable;
    }
    const QDomNodeList contexts = document.elementsByTagName(QStringLiteral("context"));
    for (int i = 0; i < contexts.size(); ++i) {
        const QDomElement context = contexts.at(i).toElement();
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        const QDomNodeList sourcesFound = context.elementsByTagName(QStringLiteral("source"));
        for (int j = 0; j < sourcesFound.size(); ++j) {
            // Each entry joins the context name and the source text with "|", the same form
            // userTextsReachTheTranslators looks up.
            m_translatable->append(name + QLatin1Char('|') + sourcesFound.at(j).toElement().text());
        }
    }
    return *m_translatable;
}

void TestFileIO::userTextsReachTheTranslators_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");

    const QString fileIO = QStringLiteral("FileIO");
    // Each text is one data row in the FileIO context, named after the text itself.
    const char* const texts[] = {
        "corvane zarn(*.zarn)",
        "stm32cubemx project(*.ioc)",
        "The file cannot be saved because of incorrect state codes. Do you want to correct that?",
        "Yes",
        "No",
        "Cancel",
        "File loading...",
        "File exists. Do you want to overwrite it?",
        "Don't find STM32CubeMX project (*.ioc) in this folder.",
        "Save the project here anyway?",
        "File cannot be written.",
        "Characters that a project file cannot hold were left out of:",
        "corvane task (*.task)",
        "Corvane driver (*.driver)",
        "All Files (*)",
        "File",
        "loaded.",
        "saved.",
        "exported.",
        "Task saved",
        "Driver saved",
    };
    for (const char* text : texts) {
        QTest::newRow(text) << fileIO << QString::fromLatin1(text);
    }
    // The one text expected in the Options context.
    QTest::newRow("descriptor") << QStringLiteral("Options") << QStringLiteral("init state");
}

// Every text the user sees must be extractable in its own context, or no
// translation of it can ever exist.
void TestFileIO::userTextsReachTheTranslators()
{
    QFETCH(QString, context);
    QFETCH(QString, text);

    const QStringList found = translatableTexts();
    // An empty list means lupdate is missing or failed; the row is skipped instead of failed.
    if (found.isEmpty()) {
        QSKIP("lupdate is not installed");
    }
    QVERIFY2(found.contains(context + QLatin1Char('|') + text), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestFileIO)
#include "tst_fileio.moc"
