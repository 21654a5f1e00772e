// The debug session's source viewer and the J-Link settings dialog, offscreen.
#include "debug/codereader.h"
#include "debug/gdbdebugger.h"
#include "dialogs/dialogrunner.h"
#include "editor/codeeditwidget.h"

#include "recordingdebughost.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Writes a UTF-8 file of the given number of lines, each "int lineN; // ä" with N counted from 1,
// and creates the parent folders. Returns the path, or an empty string when the file cannot be
// opened.
QString writeSource(const QTemporaryDir& dir, const QString& name, int lines)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int i = 1; i <= lines; ++i)
        file.write(QStringLiteral("int line%1; // ä\n").arg(i).toUtf8());
    return path;
}

// Collects the 0-based lines that carry the marker. It asks markerFindNext for the mask 1 <<
// marker, starting one past each found line, until the result is negative.
QList<int> markerLines(CodeEditWidget* viewer, int marker)
{
    QList<int> lines;
    for (int line = viewer->markerFindNext(0, 1 << marker); line >= 0;
         line = viewer->markerFindNext(line + 1, 1 << marker))
        lines << line;
    return lines;
}

QStringList texts(QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// Creates or truncates an empty file and, when executable is set, adds the owner's execute bit.
// Returns false if the open or the permission change fails.
bool makeExecutable(const QString& path, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

} // namespace

class TestCodeReader : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs with DialogRunner in test mode, and cleanup clears it, so a callback queued
    // by expect cannot reach the next test.
    void init() { DialogRunner::setTestMode(true); }
    void cleanup() { DialogRunner::clear(); }

    void markedLineMovesArrowAndCaret();
    void lineZeroShowsTheFileAlone();
    void missingFileSaysSoInTheStatusBar();
    void circlesOnlyForTheShownFile();
    void marginClicksAskGdb();
    void watchEntriesListed();
    void dialogRefusesWithItsReason_data();
    void dialogRefusesWithItsReason();
    void dialogShowsAndKeepsSettings();
    void dialogFormNamesItsParts();
};

void TestCodeReader::markedLineMovesArrowAndCaret()
{
    QTemporaryDir dir;
    RecordingDebugHost host;
    CodeReader reader(nullptr, &host);
    // The folder name has a space and a non-ASCII letter, so path handling must survive both.
    const QString file = writeSource(dir, QStringLiteral("ä dir/main.c"), 20);
    reader.showFileNunmber(file, QStringLiteral("12"), QStringLiteral("main.c"));
    QVERIFY(reader.viewer()->text().startsWith(QStringLiteral("int line1; // ä")));
    QVERIFY(reader.viewer()->isReadOnly());
    QCOMPARE(markerLines(reader.viewer(), CodeReader::ProgramCounterMarker), QList<int>{11});
    int line = -1;
    int index = -1;
    reader.viewer()->getCursorPosition(&line, &index);
    QCOMPARE(line, 11);
    QCOMPARE(reader.shownFile(), file);
    QCOMPARE(reader.pcFile(), file);
    QCOMPARE(reader.pcLine(), 12);
}

void TestCodeReader::lineZeroShowsTheFileAlone()
{
    QTemporaryDir dir;
    RecordingDebugHost host;
    CodeReader reader(nullptr, &host);
    const QString first = writeSource(dir, QStringLiteral("a.c"), 20);
    const QString second = writeSource(dir, QStringLiteral("b.c"), 5);
    reader.showFileNunmber(first, QStringLiteral("12"), QString());
    reader.showFileNunmber(second, QStringLiteral("0"), QString());
    QVERIFY(reader.viewer()->text().startsWith(QStringLiteral("int line1;")));
    QCOMPARE(reader.viewer()->lines(), 6);
    // The click names the file in view; the program counter stays where GDB put it.
    QCOMPARE(reader.shownFile(), second);
    QCOMPARE(reader.pcFile(), first);
    QCOMPARE(reader.pcLine(), 12);
    QSignalSpy added(&reader, &CodeReader::addBreakPoint);
    reader.marginClicked(0, 2, Qt::NoModifier);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toString(), second);
    QCOMPARE(added.at(0).at(1).toInt(), 3);
}

void TestCodeReader::missingFileSaysSoInTheStatusBar()
{
    RecordingDebugHost host;
    CodeReader reader(nullptr, &host);
    // A missing file leaves the viewer empty and reports through the host's status text.
    reader.showFileNunmber(QStringLiteral("/nowhere/main.c"), QStringLiteral("3"), QString());
    QCOMPARE(host.statusTexts, QStringList{"file /nowhere/main.c not exist"});
    QVERIFY(reader.viewer()->text().isEmpty());
}

void TestCodeReader::circlesOnlyForTheShownFile()
{
    QTemporaryDir dir;
    RecordingDebugHost host;
    CodeReader reader(nullptr, &host);
    const QString shown = writeSource(dir, QStringLiteral("src/main.c"), 30);
    const QString other = writeSource(dir, QStringLiteral("src/other.c"), 30);
    reader.showFileNunmber(shown, QStringLiteral("1"), QString());
    // The same file spelt another way still gets its circle.
    const QString spelt = dir.filePath(QStringLiteral("src/../src/main.c"));
    reader.setBreakpoint(spelt + QStringLiteral("*5"), 1);
    reader.setBreakpoint(other + QStringLiteral("*7"), 2);
    reader.setWatchpoint(QStringLiteral("halTick"), 3);
    reader.refreshBreakpoints();
    QCOMPARE(markerLines(reader.viewer(), CodeReader::BreakpointMarker), QList<int>{4});
    // The host's list keeps all three entries as given, including the unnormalised spelling.
    QCOMPARE(texts(host.breakpoints), QStringList({spelt + "*5", other + "*7", "halTick"}));

    // Removing by number drops the circle. clearTables then empties both tables and the host's
    // list.
    reader.removeBreakpointNumber(1);
    QVERIFY(markerLines(reader.viewer(), CodeReader::BreakpointMarker).isEmpty());
    reader.clearTables();
    QVERIFY(reader.breakpoints().isEmpty());
    QVERIFY(reader.watchpoints().isEmpty());
    QCOMPARE(host.breakpoints.count(), 0);
}

void TestCodeReader::marginClicksAskGdb()
{
    QTemporaryDir dir;
    RecordingDebugHost host;
    CodeReader reader(nullptr, &host);
    const QString file = writeSource(dir, QStringLiteral("main.c"), 30);
    reader.showFileNunmber(file, QStringLiteral("1"), QString());
    reader.setBreakpoint(file + QStringLiteral("*10"), 4);
    QSignalSpy added(&reader, &CodeReader::addBreakPoint);
    QSignalSpy removed(&reader, &CodeReader::removeBreakPoint);

    reader.marginClicked(1, 9, Qt::NoModifier);
    QCOMPARE(added.count() + removed.count(), 0);
    reader.marginClicked(0, 9, Qt::NoModifier);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 4);
    reader.marginClicked(0, 19, Qt::NoModifier);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(1).toInt(), 20);
}

void TestCodeReader::watchEntriesListed()
{
    RecordingDebugHost host;
    CodeReader reader(nullptr, &host);
    QSignalSpy watched(&reader, &CodeReader::watchValue);
    // Each entry reads expression, six spaces, value. An empty value leaves the six spaces
    // trailing.
    reader.setWatch(QStringLiteral("var1"), QStringLiteral("halTick"), QStringLiteral("7"));
    reader.setWatch(QStringLiteral("var2"), QStringLiteral("count"), QString());
    reader.refreshWatchValues();
    QCOMPARE(texts(host.watches), QStringList({"halTick      7", "count      "}));
    // Values are updated by the var key, not by the expression.
    reader.setWatchValue(QStringLiteral("var1"), QStringLiteral("out of scopte"));
    reader.refreshWatchValues();
    QCOMPARE(host.watches.item(0)->text(), QStringLiteral("halTick      out of scopte"));

    reader.viewer()->setText(QStringLiteral("x = halTick;\n"));
    // Columns 4 to 11 of "x = halTick;" select halTick, which slotWatchValue emits as the
    // watchValue argument.
    reader.viewer()->setSelection(0, 4, 0, 11);
    reader.viewer()->slotWatchValue();
    QCOMPARE(watched.count(), 1);
    QCOMPARE(watched.at(0).at(0).toString(), QStringLiteral("halTick"));
}

void TestCodeReader::dialogRefusesWithItsReason_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");
    // Columns: server file name, whether it is executable, port, and the expected refusal, which
    // is empty when the dialog accepts. %1 is replaced by the full path. Names beginning with
    // JLinkGDBServer pass. Another program, a missing or non-executable file, or a three-digit
    // port is refused.
    QTest::newRow("server") << "JLinkGDBServer" << true << "2331" << QString();
    QTest::newRow("windows name") << "JLinkGDBServer.exe" << true << "2331" << QString();
    QTest::newRow("stand-in") << "JLinkGDBServerStandIn" << true << "2331" << QString();
    QTest::newRow("another program") << "gdb" << true << "2331"
                                     << "%1 is not a J-Link GDB server.";
    QTest::newRow("not executable") << "JLinkGDBServer" << false << "2331"
                                    << "No program at %1.";
    QTest::newRow("missing") << "" << false << "2331"
                             << "No program at %1.";
    QTest::newRow("three digits") << "JLinkGDBServer" << true << "233"
                                  << "The port needs four digits.";
}

void TestCodeReader::dialogRefusesWithItsReason()
{
    QFETCH(QString, program);
    QFETCH(bool, executable);
    QFETCH(QString, port);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path =
        dir.filePath(program.isEmpty() ? QStringLiteral("JLinkGDBServer") : program);
    if (!program.isEmpty())
        QVERIFY(makeExecutable(path, executable));
    GdbDebugger dialog;
    dialog.lineUrl->setText(path);
    dialog.linePort->setText(port);
    // valid is invoked by name, so it must stay invokable through the meta-object system.
    QMetaObject::invokeMethod(&dialog, "valid");
    QCOMPARE(dialog.result(), reason.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The refusal label must show the same reason that decided the result.
    QCOMPARE(dialog.refusal->text(), reason.contains("%1") ? reason.arg(path) : reason);
}

void TestCodeReader::dialogShowsAndKeepsSettings()
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("Program Files/JLinkGDBServerCLExe"));
    QDir().mkpath(QFileInfo(server).absolutePath());
    QVERIFY(makeExecutable(server, true));

    Options options;
    // Spaces are stored as '?' in jlinkUrl. The dialog shows real spaces and saves the '?' form
    // back.
    options.jlinkUrl = QString(server).replace(' ', '?');
    options.jlinkSpeed = QStringLiteral("3000");
    QStringList shown;
    DialogRunner::expect([&](QDialog* dialog) {
        auto* jlink = qobject_cast<GdbDebugger*>(dialog);
        for (int i = 0; i < jlink->boxSpeed->count(); ++i)
            shown << jlink->boxSpeed->itemText(i);
        shown << jlink->lineUrl->text() << jlink->linePort->text() << jlink->lineFrequency->text();
        QMetaObject::invokeMethod(jlink, "valid");
    });
    QVERIFY(GdbDebugger::edit(options, nullptr));
    // The stored speed 3000 heads the speed list. The empty port and frequency show 2331 and
    // 64000, and accepting stores those values.
    QCOMPARE(shown, QStringList(
                        {"3000", "1000", "2000", "4800", "6000", "8000", server, "2331", "64000"}));
    QCOMPARE(options.jlinkUrl, QString(server).replace(' ', '?'));
    QCOMPARE(options.jlinkSpeed, QStringLiteral("3000"));
    QCOMPARE(options.jlinkPort, QStringLiteral("2331"));
    QCOMPARE(options.jlinkFrequency, QStringLiteral("64000"));

    Options untouched;
    // A rejected dialog makes edit return false and leaves every option as it was.
    DialogRunner::expect([](QDialog* dialog) { dialog->reject(); });
    QVERIFY(!GdbDebugger::edit(untouched, nullptr));
    QVERIFY(untouched.jlinkPort.isEmpty());
    QVERIFY(untouched.jlinkUrl.isEmpty());
}

// Translators and style sheets find the form's parts by these names.
void TestCodeReader::dialogFormNamesItsParts()
{
    GdbDebugger dialog;
    auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
    QVERIFY(grid);
    QCOMPARE(dialog.layout(), dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout")));
    QCOMPARE(grid->parentWidget(), dialog.findChild<QGroupBox*>(QStringLiteral("groupBox_2")));
    // Each label must sit in column 0 of the grid row given by its position in this list.
    const QList<QPair<QString, QString>> labels{{"label_2", "Target Interface"},
                                                {"label_3", "Interface Speed(KHz)"},
                                                {"label_4", "Server Port"},
                                                {"label_5", "Sever Executable"},
                                                {"label", "SWO Frequency(Port 0)"}};
    for (int row = 0; row < labels.size(); ++row) {
        auto* label = dialog.findChild<QLabel*>(labels.at(row).first);
        QVERIFY2(label, qPrintable(labels.at(row).first));
        QCOMPARE(label->text(), labels.at(row).second);
        QCOMPARE(grid->itemAtPosition(row, 0)->widget(), label);
    }
    // The interface field shows SWD, cannot be edited, and sits at row 0, column 2.
    auto* swd = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(swd);
    QCOMPARE(grid->itemAtPosition(0, 2)->widget(), swd);
    QCOMPARE(swd->text(), QStringLiteral("SWD"));
    QVERIFY(!swd->isEnabled());
}

QTEST_MAIN(TestCodeReader)
#include "tst_codereader.moc"
