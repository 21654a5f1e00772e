// The project's setting commands: the global types, the include folders and
// the board settings, each answered through the dialog seam, with what they
// leave in the project and whether the PlatformIO project is rebuilt.
#include "codeanswers.h"
#include "dialogs/boardsettingdlgimpl.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/globaltypedefine.h"
#include "dialogs/includesettingdlgimpl.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/codeeditor.h"
#include "shell/commands/settingcommands.h"
#include "standins/boardcommandsstandin.h"
#include "standins/standinservices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Records each rebuild of the PlatformIO project with the string it saw.
class RecordingBoardCommands : public BoardCommandsStandIn
{
public:
    RecordingBoardCommands() : BoardCommandsStandIn(nullptr, nullptr) {}
    void genProjectIni(Project* project) override { calls << project->projectsetting; }
    QStringList calls;
};

using Answer = std::function<void(QDialog*)>;

// Presses the dialog box's OK or Cancel.
void press(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    // The box is found by its object name; a QVERIFY failure here returns only from press, so the
    // test is marked failed while the caller carries on.
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(box);
    // A real mouse click on the standard button runs the dialog's own accept or reject path, as a
    // user's click would.
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

// Members are built in declaration order, so window exists before commands takes its address; each
// test makes a fresh Fixture, so no project state carries between data rows.
struct Fixture
{
    Fixture()
    {
        // globalTypes later reads project.zarnMachine, which it expects this call to have set.
        const QFont font = Machine::defaultFont();
        project.newZarnMachine("zarn", "1.0", QString(), "corvane", 0, 0, QString(), 0, QString(),
                               0, QString(), font, font, 4, false);
    }

    QWidget window;
    Project project;
    SettingCommands commands{&window, standInServices().codeEditor};
    RecordingBoardCommands board;
};

} // namespace

// Declaring the metatype lets the std::function Answer be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Answer)

class TestSettingCommands : public QObject
{
    Q_OBJECT

private slots:
    // Answering is switched on before each test function and off after it, bracketing every data
    // row.
    void init() { answer::startAnswering(); }
    void cleanup() { answer::stopAnswering(); }

    void boardSettings_data();
    void boardSettings();
    void includeFolders_data();
    void includeFolders();
    void globalTypes_data();
    void globalTypes();
    void withoutAProjectNothingRuns();
};

void TestSettingCommands::boardSettings_data()
{
    // Each row gives the setting string before the command, the dialog's answer, and the string
    // expected after it.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("after");

    const Answer ok = [](QDialog* d) { press(d, QDialogButtonBox::Ok); };
    QTest::newRow("unedited") << "board=uno" << ok << "board=uno";
    // The fields as filled are compared: another order is no change.
    QTest::newRow("another order unedited")
        << "upload_speed=9600,board=uno" << ok << "upload_speed=9600,board=uno";
    // Typing an upload speed into "board=uno" must give "board=uno,upload_speed=115200": the new
    // field is written after board.
    QTest::newRow("edited") << "board=uno" << Answer([](QDialog* d) {
        auto* dialog = static_cast<BoardSettingDlgImpl*>(d);
        dialog->le_upload_speed->setText("115200");
        press(d, QDialogButtonBox::Ok);
    }) << "board=uno,upload_speed=115200";
    // The board field is cleared and then Cancel is pressed, so the stored string must survive the
    // edit unchanged.
    QTest::newRow("cancelled") << "board=uno" << Answer([](QDialog* d) {
        static_cast<BoardSettingDlgImpl*>(d)->le_board->clear();
        press(d, QDialogButtonBox::Cancel);
    }) << "board=uno";
}

void TestSettingCommands::boardSettings()
{
    QFETCH(QString, stored);
    QFETCH(Answer, answer);
    QFETCH(QString, after);

    Fixture f;
    f.project.projectsetting = stored;
    QSignalSpy changes(&f.project, &Project::signalChanged);
    // The answer is queued before the command, since the command opens the dialog itself and the
    // answer runs once it is shown.
    DialogRunner::expect(answer);
    f.commands.boardSettingAction(&f.project, &f.board);
    QCOMPARE(f.project.projectsetting, after);
    // Only the "edited" row differs from its stored string; there one signalChanged, the changed
    // flag and one rebuild carrying the new string are expected, and every other row expects none
    // of them.
    const bool changed = after != stored;
    QCOMPARE(f.project.changed, changed);
    QCOMPARE(changes.count(), changed ? 1 : 0);
    QCOMPARE(f.board.calls, changed ? QStringList{after} : QStringList{});
}

void TestSettingCommands::includeFolders_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("after");

    // A null text leaves the editor as the dialog loaded it; any other text replaces it before the
    // given button is pressed.
    const auto typing = [](const QString& text, QDialogButtonBox::StandardButton button) {
        return Answer([text, button](QDialog* d) {
            auto* dialog = static_cast<IncludeSettingDlgImpl*>(d);
            if (!text.isNull())
                dialog->textEditor->setPlainText(text);
            press(d, button);
        });
    };
    QTest::newRow("empty, unedited") << "" << typing(QString(), QDialogButtonBox::Ok) << "";
    // Trailing spaces, a tab and a blank line come back verbatim, so the stored text is neither
    // trimmed nor stripped of empty lines.
    QTest::newRow("lines kept") << "" << typing("/a  \n\n../b\t", QDialogButtonBox::Ok)
                                << "/a  \n\n../b\t";
    QTest::newRow("cancelled") << "/a" << typing("/b", QDialogButtonBox::Cancel) << "/a";
}

void TestSettingCommands::includeFolders()
{
    QFETCH(QString, stored);
    QFETCH(Answer, answer);
    QFETCH(QString, after);

    Fixture f;
    f.project.includesetting = stored;
    DialogRunner::expect(answer);
    f.commands.includeSettingAction(&f.project);
    QCOMPARE(f.project.includesetting, after);
    // Decision: a changed text marks the project, or it would be lost
    // without the save question.
    QCOMPARE(f.project.changed, after != stored);
}

void TestSettingCommands::globalTypes_data()
{
    // stateView makes a task machine current first; typed is the new text, null for no edit; ok
    // picks the OK button over Cancel.
    QTest::addColumn<bool>("stateView");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");

    // Decision: OK without an edit marks nothing.
    QTest::newRow("unedited") << false << QString() << true;
    QTest::newRow("edited") << false << "typedef int id_t;\n" << true;
    QTest::newRow("cancelled") << false << "typedef int id_t;\n" << false;
    QTest::newRow("in a task's view") << true << "int shared;\n" << true;
}

void TestSettingCommands::globalTypes()
{
    QFETCH(bool, stateView);
    QFETCH(QString, typed);
    QFETCH(bool, ok);

    Fixture f;
    // The connection machine's block from either view, never a task's own
    // block in its state view.
    Machine* machine = f.project.zarnMachine;
    // A known starting block lets the answer check what the dialog was loaded with.
    machine->block = QStringLiteral("#include <stdint.h>\n");
    if (stateView) {
        const QFont font = Machine::defaultFont();
        // A task made current with its own block, which must come through the command untouched.
        f.project.currentMachine =
            f.project.newMachine("task", "1.0", QString(), QString(), 0, 0, QString(), 0, QString(),
                                 0, QString(), font, font, 4, true);
        f.project.currentMachine->block = QStringLiteral("static int own;");
    }
    QSignalSpy changes(&f.project, &Project::signalChanged);
    DialogRunner::expect([typed, ok](QDialog* d) {
        auto* dialog = qobject_cast<GlobalTypeDefine*>(d);
        QVERIFY(dialog);
        // The dialog shows the connection machine's block even when a task is current.
        QCOMPARE(dialog->getCode(), QStringLiteral("#include <stdint.h>\n"));
        if (!typed.isNull())
            dialog->te_description->setText(typed);
        // PushButton19 stands for OK and PushButton20 for Cancel in this dialog.
        QTest::mouseClick(ok ? dialog->PushButton19 : dialog->PushButton20, Qt::LeftButton);
    });
    f.commands.globalType(&f.project);
    // Only OK after typing stores: for "unedited" and "cancelled" the block, the changed flag and
    // the signal count stay as before.
    const bool stored = ok && !typed.isNull();
    QCOMPARE(machine->block, stored ? typed : QStringLiteral("#include <stdint.h>\n"));
    QCOMPARE(f.project.changed, stored);
    QCOMPARE(changes.count(), stored ? 1 : 0);
    if (stateView)
        QCOMPARE(f.project.currentMachine->block, QStringLiteral("static int own;"));
}

void TestSettingCommands::withoutAProjectNothingRuns()
{
    Fixture f;
    // With a null project each command must return before any dialog opens, which an empty
    // DialogRunner::runs() shows.
    f.commands.globalType(nullptr);
    f.commands.includeSettingAction(nullptr);
    f.commands.boardSettingAction(nullptr, &f.board);
    QVERIFY(DialogRunner::runs().isEmpty());
}

QTEST_MAIN(TestSettingCommands)
#include "tst_settingcommands.moc"
