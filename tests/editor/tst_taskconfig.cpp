// Task Configure with real libclang on the code-view fixture whose first task
// is given a block with configurable variables; the window is answered
// through the dialog seam.

#include "../analysis/readbacktest.h"
#include "codegen/sourcegenerator.h"
#include "dialogs/dialogrunner.h"
#include "editor/configmanager.h"
#include "editor/configwindow.h"
#include "editor/slidersgroup.h"
#include "files/projectwriter.h"
#include "model/undolog.h"
#include "services/servicehost.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace readbacktest;

namespace {

class RecordingHost : public ServiceHost
{
public:
    void logLine(const QString& text) override { lines << text; }
    // The int argument is not recorded.
    void sbMessage(const QString& text, int) override { messages << text; }
    QStringList lines;
    QStringList messages;
};

// A file that cannot be read gives an empty string, which would leave the task with no
// configurable rows.
QString configBlock()
{
    QFile file(dataPath(QStringLiteral("config/block.c")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One dialog row as read back: its caption, its combo box choices in order, and its current value.
struct Row
{
    QString caption;
    QStringList choices;
    QString value;
};

// Casts to ConfigWindow, so it is only called on the dialog that configure shows. A row's caption
// is the first QLabel found among its children.
QList<Row> rowsOf(QDialog* dialog)
{
    QList<Row> rows;
    for (SlidersGroup* row : static_cast<ConfigWindow*>(dialog)->rows) {
        QStringList choices;
        for (int i = 0; i < row->getBox()->count(); ++i) {
            choices << row->getBox()->itemText(i);
        }
        rows.append({row->findChild<QLabel*>()->text(), choices, row->getValue()});
    }
    return rows;
}

// Returns null when no row has that caption; the tests call it only with the captions listed in
// rowsForEnumerationsThatReadTheirNames.
SlidersGroup* rowNamed(QDialog* dialog, const QString& name)
{
    for (SlidersGroup* row : static_cast<ConfigWindow*>(dialog)->rows) {
        if (row->findChild<QLabel*>()->text() == name) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

class TestTaskConfig : public QObject
{
    Q_OBJECT

private:
    // A fresh copy of the codeview fixture is made here before each test.
    QTemporaryDir m_dir;
    std::unique_ptr<Project> m_project;
    RecordingHost m_host;
    // The parent widget handed to every ConfigManager.
    QWidget m_window;

    Machine* task() { return m_project->machineAt(0); }
    // A null file: a project never saved.
    void run(const QString& file = QStringLiteral("codeview.zarn"))
    {
        // A new ConfigManager is made for each call. It gets the project path inside m_dir, or an
        // empty QString when the test asks for a project never saved.
        ConfigManager manager(&m_window, &m_host, m_project.get(),
                              file.isNull() ? QString() : m_dir.path() + QLatin1Char('/') + file);
        manager.configure(task());
    }

private slots:
    // From here on, dialogs go to the handlers queued with DialogRunner::expect, one per dialog.
    void initTestCase() { DialogRunner::setTestMode(true); }

    void init()
    {
        // Only the status messages are cleared; the log lines keep building up over the run.
        m_host.messages.clear();
        // Removing and recreating the folder restores files an earlier test deleted, such as
        // .clang_complete.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QVERIFY(copyCodeview(m_dir, true));
        m_project = loadProject(QStringLiteral("codeview/codeview.zarn"));
        QVERIFY(m_project);
        // The block becomes a static int declaration followed by the fixture's configurable block.
        task()->block = QStringLiteral("static int ticks;\n") + configBlock();
        // Cleared so that setting the block does not count as a change, and later checks of
        // changed see only what the dialog did.
        m_project->changed = false;
    }

    void rowsForEnumerationsThatReadTheirNames()
    {
        QList<Row> rows;
        DialogRunner::expect([&rows](QDialog* dialog) {
            rows = rowsOf(dialog);
            // Left for a person to look at.
            QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
            dialog->grab().save(QStringLiteral(CORVANE_PICTURES "/taskconfigure.png"));
            // With nothing changed yet, OK stays disabled.
            QVERIFY(!static_cast<ConfigWindow*>(dialog)->okButton->isEnabled());
            dialog->reject();
        });
        run();
        // A pending count of zero means the queued handler was used; when it was not, the host's
        // messages explain why.
        QVERIFY2(DialogRunner::pending() == 0, qPrintable(m_host.messages.join('\n')));
        const QStringList mode{"MODE_SLOW", "MODE_FAST", "MODE_OFF"};
        // No rows for the int, the number and the macro; another enumeration's
        // constant starts with no choice (changed by decision).
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].caption, QStringLiteral("cfgMode"));
        QCOMPARE(rows[0].choices, mode);
        QCOMPARE(rows[0].value, QStringLiteral("MODE_SLOW"));
        QCOMPARE(rows[1].caption, QStringLiteral("cfgOther"));
        QCOMPARE(rows[1].choices, mode);
        QCOMPARE(rows[1].value, QString());
        QCOMPARE(rows[2].caption, QStringLiteral("cfgRate"));
        QCOMPARE(rows[2].choices, (QStringList{"RATE_LOW", "RATE_HIGH"}));
        QCOMPARE(rows[2].value, QStringLiteral("RATE_LOW"));
    }

    void cancelAndUndoneChangesLeaveTheProject_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel after a change") << false;
        QTest::newRow("change undone, OK") << true;
    }

    void cancelAndUndoneChangesLeaveTheProject()
    {
        QFETCH(bool, accept);
        const auto text = [this] {
            return ProjectWriter::projectText(m_project.get(), false, false, nullptr,
                                              ProjectWriter::Codes::KeepModel, 1);
        };
        const QByteArray before = text();
        QSignalSpy changed(m_project.get(), &Project::signalChanged);
        DialogRunner::expect([accept](QDialog* dialog) {
            // The value is moved to index 2 and back to 0; OK is enabled afterwards even though
            // the value is the original one.
            QComboBox* box = rowNamed(dialog, "cfgMode")->getBox();
            box->setCurrentIndex(2);
            box->setCurrentIndex(0);
            QVERIFY(static_cast<ConfigWindow*>(dialog)->okButton->isEnabled());
            QTest::mouseClick(accept ? static_cast<ConfigWindow*>(dialog)->okButton
                                     : static_cast<ConfigWindow*>(dialog)->cancelButton,
                              Qt::LeftButton);
        });
        run();
        // For both rows, the written project text is the same, the project is unchanged and
        // signalChanged never fired.
        QCOMPARE(text(), before);
        QVERIFY(!m_project->changed);
        QCOMPARE(changed.count(), 0);
    }

    void okWritesOnlyTheChosenConstants()
    {
        const QString before = task()->block;
        QSignalSpy changed(m_project.get(), &Project::signalChanged);
        // The undo log's size before the dialog, so the test can check that OK adds no record.
        const qsizetype undo = m_project->undoLog->records.size();
        DialogRunner::expect([](QDialog* dialog) {
            // With the choices shown in rowsForEnumerationsThatReadTheirNames, index 2 of cfgMode
            // is MODE_OFF and index 1 of cfgRate is RATE_HIGH.
            rowNamed(dialog, "cfgMode")->getBox()->setCurrentIndex(2);
            rowNamed(dialog, "cfgRate")->getBox()->setCurrentIndex(1);
            QTest::mouseClick(static_cast<ConfigWindow*>(dialog)->okButton, Qt::LeftButton);
        });
        run();
        QString expected = before;
        expected.replace("cfgMode = MODE_SLOW", "cfgMode = MODE_OFF");
        expected.replace("cfgRate = RATE_LOW", "cfgRate = RATE_HIGH");
        // Only the two chosen initialisers may differ; the comparison ignores whitespace at the
        // ends.
        QCOMPARE(task()->block.trimmed(), expected.trimmed());
        QVERIFY(m_project->changed);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_project->undoLog->records.size(), undo);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("parse error") << "error";
        QTest::newRow("dirty") << "dirty";
    }

    void refusals()
    {
        QFETCH(QString, kind);
        // The "error" row appends a declaration that cannot parse, and the "dirty" row sets the
        // task's dirty flag; both get the same refusal message and no change.
        if (kind == "error") {
            task()->block += "int broken = ;\n";
        } else {
            task()->dirty = true;
        }
        const QString block = task()->block;
        run();
        QCOMPARE(DialogRunner::pending(), 0);
        QVERIFY(m_host.messages.contains("compile the task error."));
        QCOMPARE(task()->block, block);
        QVERIFY(!m_project->changed);
    }

    void withoutFlagsTheDefaultFlagsServe_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("no flags file") << true;
        // Analysed in a folder of its own, never beside nothing.
        QTest::newRow("project without a file") << false;
    }

    void withoutFlagsTheDefaultFlagsServe()
    {
        QFETCH(bool, saved);
        if (saved) {
            // Deletes the flags file from this test's copy of the fixture; the other row keeps it
            // but passes a null project path to run().
            QFile::remove(m_dir.path() + "/.clang_complete");
        }
        int rows = -1;
        DialogRunner::expect([&rows](QDialog* dialog) {
            rows = static_cast<ConfigWindow*>(dialog)->rows.size();
            dialog->reject();
        });
        run(saved ? QStringLiteral("codeview.zarn") : QString());
        QCOMPARE(DialogRunner::pending(), 0);
        // In both rows the analysis still finds the same three rows as with the fixture's flags.
        QCOMPARE(rows, 3);
    }
};

QTEST_MAIN(TestTaskConfig)
#include "tst_taskconfig.moc"
