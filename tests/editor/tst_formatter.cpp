#include "editor/clangformat.h"
#include "editor/codeeditwidget.h"
#include "editor/customtextedit.h"
#include "process/toolpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The trailing slash lets fixture names be appended directly, as in data + "webkit.golden".
const QString data = QStringLiteral(CORVANE_TEST_DATA "/editor/");

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so a record the formatter never wrote
    // compares as empty instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What clang-format itself makes of the text, run by the test.
QString clangFormatOf(const QString& text)
{
    QProcess process;
    process.start(QStringLiteral("clang-format"),
                  {QStringLiteral("-style"), QStringLiteral("WebKit")});
    // On a failed start or a timeout a bracketed text comes back; it can never equal formatted
    // code, so the QCOMPARE that uses it fails and shows the reason.
    if (!process.waitForStarted(10000)) {
        return QStringLiteral("<clang-format did not start>");
    }
    process.write(text.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return QStringLiteral("<clang-format did not end>");
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Relies on the Linux /proc tree: the pid counts as gone only once it has been written and
// /proc/<pid>/cmdline no longer exists. A blank or missing record gives false, so the QTRY loops
// keep waiting until the formatter has written its pid.
bool processGone(const QByteArray& pid)
{
    return !pid.trimmed().isEmpty() &&
           !QFile::exists(
               QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.trimmed())));
}

// The folders of one test: the program's own tools folder, holding the
// stand-in formatter as clang-format when a mode is given (answering as the
// mode says), and the folder the program runs in, where a downloaded
// project could have planted tools/clang-format and clang-format that only
// leave a marker.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QByteArray& mode = QByteArray())
    {
        // The folder is saved before anything changes it, so the destructor can return to it.
        m_saved = QDir::currentPath();
        QDir(m_dir.path()).mkpath(QStringLiteral("program/tools"));
        QDir(m_dir.path()).mkpath(QStringLiteral("work/tools"));
        // Each of these scripts appends a line to m_dir/marker if it is ever run; the destructor
        // fails the test when that file exists.
        const QByteArray planted = "#!/bin/sh\necho planted >> \"" +
                                   m_dir.filePath(QStringLiteral("marker")).toUtf8() + "\"\n";
        for (const char* name : {"work/tools/clang-format", "work/clang-format"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write(planted);
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // From here on, a lookup relative to the current folder would find the two scripts.
        QDir::setCurrent(m_dir.filePath(QStringLiteral("work")));
        // Both variables are set in the test's environment, which the formatter process inherits;
        // STANDIN_MODE is set even when it is empty.
        qputenv("STANDIN_RECORD", m_dir.path().toUtf8());
        qputenv("STANDIN_MODE", mode);
        // With no mode, program/tools stays empty and the formatter can only come from PATH.
        if (!mode.isEmpty()) {
            const QString tool = toolPath();
            QFile::copy(data + QStringLiteral("clang-format-standin"), tool);
            QFile(tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    ~WorkingFolder()
    {
        // Runs before the members are destroyed, and therefore before m_dir removes the tree, so
        // later tests do not run inside a deleted folder.
        QDir::setCurrent(m_saved);
        // Whatever ran, nothing of the working folder did.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("marker"))));
    }

    // The program's tools, then the search path as the test has it now.
    ToolPaths tools() const
    {
        // PATH is read when this is called, which happens in Editor's constructor, so a PATH
        // change has to come before the Editor is made, as formatterThatFailsLeavesTheText does.
        return ToolPaths(m_dir.filePath(QStringLiteral("program/tools")),
                         qEnvironmentVariable("PATH"));
    }
    QString toolPath() const
    {
        return m_dir.filePath(QStringLiteral("program/tools/clang-format"));
    }
    // Names are relative to the temporary root, the same folder STANDIN_RECORD points at.
    QByteArray recorded(const QString& name) const { return readFile(m_dir.filePath(name)); }

private:
    // Declared before m_saved, so it is destroyed last.
    QTemporaryDir m_dir;
    QString m_saved;
};

struct Editor
{
    // The window is shown at a fixed size, so the key clicks in resultAfterAnEditIsDropped reach a
    // visible widget.
    explicit Editor(const WorkingFolder& folder)
    {
        editor->setToolPaths(folder.tools());
        window.resize(600, 400);
        window.show();
    }

    QWidget window;
    // Owned by the window as a Qt child. Deleting it early, as
    // componentDeletedMidRunEndsTheFormatter does, removes it from the window first, so it is not
    // deleted twice.
    CustomTextEdit* editor = new CustomTextEdit(&window);
};

} // namespace

class TestFormatter : public QObject
{
    Q_OBJECT

private slots:
    // PATH is saved and restored around every test, because the "missing" row points it at an
    // empty folder.
    void init() { m_path = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", m_path); }

    void clangFormatResultReplacesTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("WebKit golden") << "int f(int a){if(a){return 1;}return 0;}\n";
        QTest::newRow("non-ASCII tail formatted (changed)")
            << "// \u00e4\u00f6\u00fc \u00e4\u00f6\u00fc\nint   g(  ){return   2;}\n";
    }

    void clangFormatResultReplacesTheText()
    {
        QFETCH(QString, text);
        WorkingFolder folder;
        Editor e(folder);
        e.editor->setText(text);
        // Both spies are attached after setText, so only the changes made by formatting are
        // counted.
        QSignalSpy notices(e.editor, &CodeEditor::modificationChanged);
        QSignalSpy messages(e.editor, &CodeEditor::showMessage);
        e.editor->startFomart();
        // The run is asynchronous, so the test polls until the text differs; both rows change
        // under WebKit style.
        QTRY_VERIFY_WITH_TIMEOUT(e.editor->text() != text, 10000);
        QCOMPARE(e.editor->text(), clangFormatOf(text));
        // Only the first row has a golden file, kept in the test data.
        if (text.startsWith(QLatin1String("int f"))) {
            QCOMPARE(e.editor->text().toUtf8(), readFile(data + QStringLiteral("webkit.golden")));
        }
        // The result is an edit like the user's: the window hears of it.
        QCOMPARE(notices.count(), 1);
        // The one modification notice carries true: the text is now modified.
        QCOMPARE(notices.at(0).at(0).toBool(), true);
        QCOMPARE(messages.count(), 0);
    }

    void standInGetsTheArgumentsAndTheUtf8Text()
    {
        // "noise" selects the formatter's behaviour that writes to its error output.
        WorkingFolder folder("noise");
        Editor e(folder);
        const QString text = QStringLiteral("int \u00e4;\n");
        e.editor->setText(text);
        QSignalSpy messages(e.editor, &CodeEditor::showMessage);
        e.editor->startFomart();
        // A second press while it runs is ignored.
        e.editor->startFomart();
        // Waits until the recorded process has ended; the extra 100 ms lets the editor handle the
        // end of the run before anything is checked.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(folder.recorded("pid")), 10000);
        QTest::qWait(100);
        // The length counts UTF-8 bytes, not characters: "int " gives 4, ä gives 2, ";" gives 1
        // and the newline 1, so 8, while the QString holds 7. With offset 0, the range covers the
        // whole text.
        QCOMPARE(folder.recorded("arguments"),
                 QByteArray("-style\nWebKit\n-offset\n0\n-length\n8\n"));
        QCOMPARE(folder.recorded("input"), text.toUtf8());
        // The stand-in's error output never reaches the text.
        QCOMPARE(e.editor->text(), text);
        QCOMPARE(messages.count(), 0);
    }

    void formatterThatFailsLeavesTheText_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "Format failed: clang-format not found";
        QTest::newRow("failing") << QByteArray("fail") << "Format failed: standin: bad style";
        // @TOOL@ is replaced at run time by this test's tool path, which differs from run to run.
        QTest::newRow("hung") << QByteArray("hang") << "Format failed: @TOOL@";
    }

    void formatterThatFailsLeavesTheText()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, message);
        WorkingFolder folder(mode);
        message.replace(QLatin1String("@TOOL@"), folder.toolPath());
        if (mode.isEmpty()) {
            QTemporaryDir empty;
            qputenv("PATH", empty.path().toUtf8());
        }
        Editor e(folder);
        // A 500 ms limit cuts the hanging formatter off well inside the 10 s wait below.
        e.editor->setFormatTimeout(500);
        const QString text = QStringLiteral("int  x ;\n");
        e.editor->setText(text);
        QSignalSpy messages(e.editor, &CodeEditor::showMessage);
        e.editor->startFomart();
        // The code view's own text comes first: nothing is said at once.
        QCOMPARE(messages.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
        QCOMPARE(messages.at(0).at(0).toString(), message);
        QCOMPARE(e.editor->text(), text);
        if (!mode.isEmpty()) {
            // The failed formatter's process must have ended too, including the hanging one
            // stopped by the timeout.
            QVERIFY(processGone(folder.recorded("pid")));
        }
    }

    void resultAfterAnEditIsDropped()
    {
        // "slow" keeps the run going long enough for the key click below to land while the
        // formatter is still working.
        WorkingFolder folder("slow");
        Editor e(folder);
        e.editor->setText(QStringLiteral("int a;\n"));
        QSignalSpy messages(e.editor, &CodeEditor::showMessage);
        e.editor->startFomart();
        e.editor->editWidget()->setCursorPosition(0, 0);
        QTest::keyClicks(e.editor->editWidget(), QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10000);
        QCOMPARE(messages.at(0).at(0).toString(),
                 QStringLiteral("Format dropped: the text changed meanwhile."));
        QCOMPARE(e.editor->text(), QStringLiteral("xint a;\n"));
    }

    void componentDeletedMidRunEndsTheFormatter()
    {
        WorkingFolder folder("hang");
        QByteArray pid;
        QElapsedTimer clock;
        {
            Editor e(folder);
            e.editor->setText(QStringLiteral("int a;\n"));
            e.editor->startFomart();
            // Waiting for the pid proves the formatter started before the editor is deleted.
            QTRY_VERIFY_WITH_TIMEOUT(!folder.recorded("pid").isEmpty(), 10000);
            pid = folder.recorded("pid");
            QVERIFY(!processGone(pid));
            clock.start();
            // Only the editor is deleted while the hanging formatter runs; the window stays. The
            // clock times just this deletion.
            delete e.editor;
        }
        // The deletion must return within 4.5 s, and the formatter's process must be gone when it
        // does.
        QVERIFY2(clock.elapsed() < 4500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(processGone(pid));
    }

    void backgroundFormatterSendsTheOutputOnce()
    {
        WorkingFolder folder;
        ClangFormat formatter(nullptr, folder.tools());
        QSignalSpy pieces(&formatter, &ClangFormat::sendData);
        QSignalSpy finished(&formatter, &ClangFormat::cfFinished);
        const QString text = QStringLiteral("int f(int a){if(a){return 1;}return 0;}\n");
        formatter.receiveData(text);
        // Ignored while the run is under way.
        formatter.receiveData(QStringLiteral("int ignored;"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        // After the first cfFinished, another 200 ms gives a second one time to arrive, so the
        // count below proves it came only once.
        QTest::qWait(200);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QString joined;
        // The output can arrive in several sendData pieces; only their concatenation is compared.
        for (const QList<QVariant>& piece : pieces) {
            joined += piece.at(0).toString();
        }
        QCOMPARE(joined, clangFormatOf(text));
    }

    void backgroundFormatterDestroyedMidRun()
    {
        WorkingFolder folder("hang");
        QElapsedTimer clock;
        QByteArray pid;
        {
            // Destroyed at the end of this block while the hanging formatter is still running.
            ClangFormat formatter(nullptr, folder.tools());
            formatter.receiveData(QStringLiteral("int a;"));
            QTRY_VERIFY_WITH_TIMEOUT(!folder.recorded("pid").isEmpty(), 10000);
            pid = folder.recorded("pid");
            clock.start();
        }
        // The destruction must finish within 6 s and leave the formatter's process gone.
        QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(processGone(pid));
    }

private:
    // PATH as it was when the test started, put back by cleanup().
    QByteArray m_path;
};

QTEST_MAIN(TestFormatter)
#include "tst_formatter.moc"
