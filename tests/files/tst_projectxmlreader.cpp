// The project reader: whole projects and imports, the round trip through the
// writer, hand-written documents with absent, malformed and older values,
// refusals, and the bounds that keep a hostile file from driving allocation.

#include "files/mimemachine.h"
#include "files/projectcheck.h"
#include "files/projectelements.h"
#include "files/projectreader.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"

#include "tst_projectxmlfixture.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Returns the state names in list order, so comparisons also check the order in which the reader
// built the states.
QStringList stateNames(const Machine* machine)
{
    QStringList names;
    for (const GState* s : machine->states) {
        names.append(s->name);
    }
    return names;
}

// Returns the state codes in list order, which shows whether a read renumbered the states and
// whether an import placed new codes after the existing ones.
QList<int> stateCodes(const Machine* machine)
{
    QList<int> codes;
    for (const GState* s : machine->states) {
        codes.append(s->code);
    }
    return codes;
}

// Counts only outgoing lists, the phantom state's included, so every transition is counted exactly
// once, including one that has no real start state.
int transitionCount(const Machine* machine)
{
    int count = int(machine->phantomState->outgoing.size());
    for (const GState* s : machine->states) {
        count += int(s->outgoing.size());
    }
    return count;
}

// A snapshot of what a refused read must leave alone.
QByteArray snapshot(Project* project)
{
    // Writes the project with the codes kept as they are in the model, so comparing two snapshots
    // reveals any change a refused read made, without the writer renumbering anything.
    return ProjectWriter::projectText(project, false, false, nullptr,
                                      ProjectWriter::Codes::KeepModel, 1);
}

// Reads the text as a whole project into a fresh project. It returns null unless the reader hands
// back that same project. Tests that then need the reader's lastError or fromLaterVersion pass in
// their own reader.
std::unique_ptr<Project> readWhole(const QByteArray& text, ProjectReader* reader = nullptr)
{
    ProjectReader local;
    auto project = std::make_unique<Project>(nullptr);
    Project* result = (reader ? reader : &local)->readProjectText(project.get(), text, true);
    if (result != project.get()) {
        return nullptr;
    }
    return project;
}

} // namespace

// Each private slot is a Qt Test case, and each slot ending in _data supplies the rows for the
// case of the same name.
class TestProjectXmlReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripGivesSameBytes();
    void roundTripModelHoldsWhatWasWritten();
    void absentAndMalformedValues();
    void olderAttributesAreIgnored();
    void laterVersionIsTold_data();
    void laterVersionIsTold();
    void refusedDocumentsLeaveProjectUntouched_data();
    void refusedDocumentsLeaveProjectUntouched();
    void boundsRefuseDocument_data();
    void boundsRefuseDocument();
    void lineWidthsStayWithinWhatAPenHolds_data();
    void lineWidthsStayWithinWhatAPenHolds();
    void stateLimitCountsPerTask();
    void savedFileOpensAgainAtTheEdges();

    void importOffsetsCodesPastEveryNode();
    void importKeepsProjectsOwnTypesListsAndInitialState();
    void importFrameworkTest_data();
    void importFrameworkTest();
    void documentWithoutZarnGetsEmptyConnectionMachine();
    void pasteRoundTripKeepsTextOutsideLatin1();
    void truncatedPayloadAddsNothing();
    void importPairsEveryTaskWithABox_data();
    void importPairsEveryTaskWithABox();
};

// Writes the fixture project, reads it back and writes it again; the two byte arrays must be
// identical.
void TestProjectXmlReader::roundTripGivesSameBytes()
{
    std::unique_ptr<Project> original(fixture::buildProject());
    const QByteArray first = ProjectWriter::projectFileText(original.get());

    std::unique_ptr<Project> read = readWhole(first);
    QVERIFY(read);
    // The root's type is read back like everything else the writer writes.
    QCOMPARE(read->type, original->type);
    const QByteArray second = ProjectWriter::projectFileText(read.get());
    QCOMPARE(second, first);

    // And once more, from the document form.
    std::unique_ptr<Project> again = std::make_unique<Project>(nullptr);
    ProjectReader reader;
    // The same model is turned into a document form and read back through readProjectDocument,
    // which must return the project it was given.
    QCOMPARE(reader.readProjectDocument(again.get(),
                                        ProjectWriter::toDocument(read.get(), false, false), true),
             again.get());
    // The root type is copied over by hand before this comparison, so only the rest of the
    // document form has to reproduce the bytes.
    again->type = original->type;
    QCOMPARE(ProjectWriter::projectFileText(again.get()), first);
}

void TestProjectXmlReader::roundTripModelHoldsWhatWasWritten()
{
    std::unique_ptr<Project> original(fixture::buildProject());
    std::unique_ptr<Project> read = readWhole(ProjectWriter::projectFileText(original.get()));
    QVERIFY(read);

    QCOMPARE(read->board, original->board);
    QCOMPARE(read->framework, original->framework);
    QCOMPARE(read->projectsetting, original->projectsetting);
    QCOMPARE(read->includesetting, original->includesetting);
    QCOMPARE(read->debug, true);
    QCOMPARE(read->machines.size(), 3);
    // The fixture made the connection machine current, but after reading the last task is the
    // current machine.
    QCOMPARE(read->currentMachine, read->machines.last());

    Machine* zarn = read->zarnMachine;
    QVERIFY(zarn);
    // The boxes come back in the order they were created. The existing test does not compare their
    // codes, which the fixture set to 4, 7 and 9.
    QCOMPARE(stateNames(zarn), (QStringList{"blinky", "empty", "uart drv"}));
    QCOMPARE(zarn->block, original->zarnMachine->block);
    QVERIFY(zarn->states.at(2)->finalstate);
    QVERIFY(zarn->states.at(2)->vartrace);
    QVERIFY(zarn->states.at(0)->high);
    QCOMPARE(zarn->states.at(0)->outgoing.size(), 1);
    QCOMPARE(zarn->states.at(0)->outgoing.at(0)->endState(), zarn->states.at(2));
    QCOMPARE(zarn->states.at(0)->outgoing.at(0)->description, QStringLiteral("blinky → uart"));
    QCOMPARE(zarn->states.at(0)->outgoing.at(0)->info->inputText(), QStringLiteral("sloSend"));
    QCOMPARE(zarn->states.at(0)->outgoing.at(0)->info->outputText(), QStringLiteral("sigSend"));

    Machine* blink = read->machines.at(0);
    Machine* source = original->machines.at(0);
    QCOMPARE(blink->name, QStringLiteral("blinky"));
    // Events come back exactly, not folded into one e[1..0].
    QCOMPARE(blink->inputNames, (QStringList{"evtGo", "e[1]", "e[0]"}));
    QCOMPARE(blink->numin, 3);
    QCOMPARE(blink->outputNames, (QStringList{"led[3]", "led[2]", "led[1]", "led[0]"}));
    QCOMPARE(stateNames(blink), (QStringList{"idle", "running ä", "done"}));
    // The states were created with codes 3, 5 and 9 and a deleted code 6, and they come back
    // numbered from 0 in list order.
    QCOMPARE(stateCodes(blink), (QList<int>{0, 1, 2}));
    QCOMPARE(blink->initialState, blink->states.at(0));
    // The initial arrow ends at idle, the first state, so the reader rebuilds it for the state it
    // marks as initial.
    QCOMPARE(blink->initialTransition->end, static_cast<State*>(blink->states.at(0)));
    QCOMPARE(blink->states.at(0)->entry_actions, source->states.at(0)->entry_actions);
    QCOMPARE(blink->states.at(0)->description, QStringLiteral("waits\nfor go"));
    QCOMPARE(blink->states.at(0)->xpos, 0.1);
    QCOMPARE(blink->states.at(0)->ypos, 1e-7);
    QCOMPARE(blink->states.at(1)->xpos, 123456.789);
    QCOMPARE(blink->states.at(1)->pen.color(), QColor(0, 128, 255));
    QCOMPARE(blink->states.at(1)->pen.width(), 3);
    QCOMPARE(blink->states.at(1)->exit_actions, QStringLiteral("a < b && c > \"d\""));
    QVERIFY(blink->states.at(2)->finalstate);
    QCOMPARE(blink->block, source->block);
    QCOMPARE(blink->table, QStringLiteral("a\tb\nc\td"));
    QCOMPARE(blink->command, source->command);
    QCOMPARE(blink->initOrder, QStringLiteral("2"));
    QVERIFY(blink->dirty);
    QCOMPARE(blink->interface->timer.code, source->interface->timer.code);
    QCOMPARE(blink->interface->providers.size(), 1);
    QCOMPARE(blink->interface->providers.at(0)->parameterNames, (QStringList{"c", "n"}));
    QCOMPARE(blink->interface->providers.at(0)->parameterTypes, (QStringList{"char", "int"}));
    QCOMPARE(blink->interface->users.size(), 1);
    QVERIFY(blink->interface->users.at(0)->parameterNames.isEmpty());

    // Fonts: italic and bold survive the 0..99 weight scale.
    QCOMPARE(blink->stateFont.family(), QStringLiteral("Helvetica"));
    QCOMPARE(blink->stateFont.pointSize(), 10);
    QCOMPARE(blink->stateFont.weight(), QFont::Bold);
    QCOMPARE(blink->stateFont.style(), QFont::StyleItalic);
    QCOMPARE(blink->transFont.weight(), QFont::Normal);
    QCOMPARE(blink->transFont.style(), QFont::StyleItalic);

    // Transitions: straight and curved, the self-loop, the one without start.
    QCOMPARE(transitionCount(blink), 5);
    GState* running = blink->states.at(1);
    QCOMPARE(running->outgoing.size(), 3);
    const GTransition* curved = running->outgoing.at(0);
    QVERIFY(!curved->straight);
    QCOMPARE(curved->c1x, source->states.at(1)->outgoing.at(0)->c1x);
    QCOMPARE(curved->c2y, source->states.at(1)->outgoing.at(0)->c2y);
    QCOMPARE(curved->description, QStringLiteral("curved\tone"));
    QCOMPARE(running->outgoing.at(1)->info->type, 2);
    const GTransition* loop = running->outgoing.at(2);
    QCOMPARE(loop->endState(), running);
    // Written straight, read as the loop it is.
    QVERIFY(!loop->straight);
    // running receives the transition from idle and its own self-loop; the transitions it sends
    // elsewhere do not count here.
    QCOMPARE(running->incoming.size(), 2); // from idle and the self-loop
    QCOMPARE(blink->phantomState->outgoing.size(), 1);
    const GTransition* loose = blink->phantomState->outgoing.at(0);
    QCOMPARE(loose->start, static_cast<State*>(blink->phantomState));
    QCOMPARE(loose->endState(), blink->states.at(2));

    // The task without states, and the driver.
    QVERIFY(read->machines.at(1)->states.isEmpty());
    // A task without states gets no initial arrow, because the arrow needs a state to point to.
    QVERIFY(!read->machines.at(1)->initialTransition);
    QVERIFY(!read->machines.at(1)->draw_it);
    QCOMPARE(read->machines.at(2)->board, QStringLiteral("All"));
}

void TestProjectXmlReader::absentAndMalformedValues()
{
    // The data file is expected to produce two debug messages with this exact text; each
    // ignoreMessage call absorbs one of them.
    QTest::ignoreMessage(QtDebugMsg, "pare error.");
    QTest::ignoreMessage(QtDebugMsg, "pare error.");
    std::unique_ptr<Project> project = readWhole(fixture::readData("absent_values.task"));
    QVERIFY(project);
    QCOMPARE(project->machines.size(), 1);
    Machine* task = project->machines.at(0);

    // Absent attributes overwrite the constructor's defaults.
    QCOMPARE(task->type, 0);
    QCOMPARE(task->arrowtype, 0);
    QVERIFY(!task->draw_it);
    QCOMPARE(task->stateFont.family(), QStringLiteral("Courier"));
    // The file's size of 0 leaves the 8 points the font already had.
    QCOMPARE(task->stateFont.pointSize(), 8); // a size of 0 keeps the old one
    QCOMPARE(task->stateFont.weight(), QFont::Bold);
    QCOMPARE(task->stateFont.style(), QFont::StyleItalic); // 2 counts as set
    QCOMPARE(task->transFont.pointSize(), 12);
    QCOMPARE(task->transFont.weight(), QFont::Thin); // absent weight reads as 0
    QCOMPARE(task->transFont.style(), QFont::StyleNormal);
    QCOMPARE(task->inputNames, (QStringList{"a", "", "b"}));

    QCOMPARE(stateNames(task), (QStringList{"first", "second", "third"}));
    GState* first = task->states.at(0);
    GState* second = task->states.at(1);
    GState* third = task->states.at(2);
    QCOMPARE(first->pen.color(), QColor(255, 0, 0));
    QCOMPARE(first->pen.color().alpha(), 255);
    QCOMPARE(second->radius, 0);
    QCOMPARE(second->pen.width(), 0);

    // Initial state from itransition and initialstate, arrow on its border.
    QCOMPARE(task->initialState, third);
    QVERIFY(task->initialTransition);
    QCOMPARE(task->initialTransition->end, static_cast<State*>(third));
    const GITransition* arrow = task->initialTransition;
    // The arrow's end is moved onto the border of the third state, 40 from its centre. The arrow
    // as a whole is shifted rather than stretched, so its length stays at the root of 2² + 2²,
    // about 2.83.
    QCOMPARE(std::hypot(arrow->endx - third->xpos, arrow->endy - third->ypos), 40.0);
    // The arrow moved as a whole: its length is the one read.
    QCOMPARE(std::hypot(arrow->endx - arrow->xpos, arrow->endy - arrow->ypos),
             std::hypot(2.0, 2.0));

    // Read before the states it names: it starts at the placeholder.
    QCOMPARE(task->phantomState->outgoing.size(), 2);
    // This transition is read before the state it names exists, so it stays on the phantom state
    // with no end state.
    const GTransition* early = task->phantomState->outgoing.at(0);
    QCOMPARE(early->start, static_cast<State*>(task->phantomState));
    QVERIFY(!early->end);
    QCOMPARE(early->info->inputText(), QStringLiteral("a"));

    // The first state with a code wins; straight "abc" keeps the control
    // points. The flags of inputs are read as the streaming reader reads
    // them: default wins over any and invert, and keeps the text that any
    // wrote.
    QCOMPARE(first->outgoing.size(), 1);
    QVERIFY(second->outgoing.isEmpty());
    const GTransition* named = first->outgoing.at(0);
    QCOMPARE(named->endState(), third);
    QVERIFY(!named->straight);
    QCOMPARE(named->c1x, 5.0);
    QCOMPARE(named->c2y, 8.0);
    QCOMPARE(named->info->type, 0);
    QCOMPARE(named->info->inputText(), QStringLiteral("x"));
    QCOMPARE(named->info->outputText(), QStringLiteral("q"));
    QVERIFY(!named->info->input->invert);
    QVERIFY(!named->info->input->isAny());
    QVERIFY(named->info->input->isDefault());
    QCOMPARE(third->incoming.size(), 1);

    // from naming no state: placeholder start; straight 0.5 lays it out.
    const GTransition* unknownFrom = task->phantomState->outgoing.at(1);
    QCOMPARE(unknownFrom->endState(), first);
    QVERIFY(unknownFrom->straight);
    QCOMPARE(unknownFrom->c1x, 30.0);
    QCOMPARE(unknownFrom->c2y, 20.0);
    QCOMPARE(first->incoming.size(), 1);

    QCOMPARE(task->interface->providers.size(), 1);
    // A blank third parameter name keeps its place in the list instead of being dropped.
    QCOMPARE(task->interface->providers.at(0)->parameterNames, (QStringList{"x", "y", ""}));
    QCOMPARE(task->interface->users.size(), 1);
    QVERIFY(task->interface->users.at(0)->parameterNames.isEmpty());
}

void TestProjectXmlReader::olderAttributesAreIgnored()
{
    // An older file whose unknown attributes are skipped while everything else is still read.
    std::unique_ptr<Project> project = readWhole(fixture::readData("older.zarn"));
    QVERIFY(project);
    QCOMPARE(project->framework, QStringLiteral("STM32F1"));
    QVERIFY(project->debug);
    QCOMPARE(project->zarnMachine->block, QStringLiteral("int legacy;"));
    Machine* task = project->machines.at(0);
    QCOMPARE(stateNames(task), (QStringList{"s0", "s1"}));
    // endstate and brushcolor are not this reader's: no final state, white fill.
    QVERIFY(!task->states.at(0)->finalstate);
    QCOMPARE(task->states.at(0)->brush.color(), QColor(Qt::white));
    QVERIFY(!task->states.at(0)->mooreOutputs);
    QCOMPARE(task->nummooreout, 2);
    QCOMPARE(task->mooreOutputNames, (QStringList{"on", "off"}));
    QCOMPARE(task->interface->timer.code, QStringLiteral("old timer"));
    QCOMPARE(task->states.at(0)->outgoing.size(), 1);
    // Without itransition the first state is initial with a new arrow.
    QCOMPARE(task->initialState, task->states.at(0));
    QVERIFY(task->initialTransition);
}

void TestProjectXmlReader::laterVersionIsTold_data()
{
    // Each row replaces the text in from with the text in to inside a data file, and later says
    // whether the reader must report a later version.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("later");
    const QByteArray root = "version=\"1.4\" type";
    QTest::newRow("this version") << QByteArray("minimal.zarn") << root << root << false;
    const QByteArray older = "version=\"0.41\"";
    QTest::newRow("older form") << QByteArray("older.zarn") << older << older << false;
    QTest::newRow("no version") << QByteArray("minimal.zarn") << root << QByteArray("type")
                                << false;
    QTest::newRow("older version")
        << QByteArray("minimal.zarn") << root << QByteArray("version=\"1.0\" type") << false;
    QTest::newRow("later major") << QByteArray("minimal.zarn") << root
                                 << QByteArray("version=\"9.9\" type") << true;
    // Version parts are compared as numbers, so 1.10 comes after 1.4 even though 0.10 is less than
    // 0.4 as a decimal.
    QTest::newRow("later minor of two digits")
        << QByteArray("minimal.zarn") << root << QByteArray("version=\"1.10\" type") << true;
    QTest::newRow("no number") << QByteArray("minimal.zarn") << root
                               << QByteArray("version=\"next\" type") << false;
    // An element the reader does not know marks a later version wherever it appears: beside the
    // machines, in a task, in a transition, in a state or in a name list.
    QTest::newRow("element beside the machines")
        << QByteArray("minimal.zarn") << QByteArray("</corvane>") << QByteArray("<lane/></corvane>")
        << true;
    QTest::newRow("element in a task") << QByteArray("minimal.zarn") << QByteArray("<timer")
                                       << QByteArray("<lane/><timer") << true;
    QTest::newRow("task element in the connection machine")
        << QByteArray("minimal.zarn") << QByteArray("<block block=\"\"/>\n  </zarn>")
        << QByteArray("<timer code=\"\"/></zarn>") << true;
    QTest::newRow("element in a transition")
        << QByteArray("minimal.zarn") << QByteArray("<outputs/>") << QByteArray("<lane/><outputs/>")
        << true;
    QTest::newRow("element in a state") << QByteArray("minimal.zarn") << QByteArray(">A</state>")
                                        << QByteArray(">A<lane/></state>") << true;
    QTest::newRow("element in a name list")
        << QByteArray("minimal.zarn") << QByteArray("<inputnames>go")
        << QByteArray("<inputnames><lane/>go") << true;
    // A comment is not an unknown element, so it does not mark a later version.
    QTest::newRow("comment in a task") << QByteArray("minimal.zarn") << QByteArray("<timer")
                                       << QByteArray("<!-- kept? --><timer") << false;
}

void TestProjectXmlReader::laterVersionIsTold()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, later);
    QByteArray text = fixture::readData(QString::fromLatin1(file));
    // Confirms that the file holds the text to replace, so that no row passes simply because it
    // left the file unchanged.
    QVERIFY(text.contains(from));
    text.replace(from, to);
    ProjectReader reader;
    // A document from a later version is still read; the flag only reports what the reader saw.
    QVERIFY(readWhole(text, &reader));
    QCOMPARE(reader.fromLaterVersion(), later);
    // A refused text tells nothing of the one read before it.
    auto project = std::make_unique<Project>(nullptr);
    // A text that is cut off is refused, and the refusal clears the flag left by the previous
    // read.
    QVERIFY(!reader.readProjectText(project.get(), "<corvane version=\"9.9\"", true));
    QVERIFY(!reader.fromLaterVersion());
}

void TestProjectXmlReader::refusedDocumentsLeaveProjectUntouched_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated file") << fixture::readData("truncated.zarn") << "xml file is empty.";
    QTest::newRow("wrong root") << fixture::readData("wrong_root.xml")
                                << "xml file root not corvane.";
    // Data that is not XML gets the same reason as an empty or truncated file.
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 binary") << "xml file is empty.";
    QTest::newRow("empty") << QByteArray() << "xml file is empty.";
}

void TestProjectXmlReader::refusedDocumentsLeaveProjectUntouched()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    // readData gives an empty array for a missing file, so this check stops the "empty" row from
    // passing only because the data folder was not found.
    QVERIFY(!fixture::readData("minimal.zarn").isEmpty());
    // Each text is tried both as a whole project and as an import into a project that has already
    // been read. Neither mode may change the snapshot or the task count.
    for (bool whole : {true, false}) {
        std::unique_ptr<Project> project = readWhole(fixture::readData("import_base.zarn"));
        QVERIFY(project);
        const QByteArray before = snapshot(project.get());
        const int tasks = int(project->machines.size());
        ProjectReader reader;
        QVERIFY(!reader.readProjectText(project.get(), text, whole));
        QCOMPARE(reader.lastError(), reason);
        QCOMPARE(snapshot(project.get()), before);
        QCOMPARE(project->machines.size(), tasks);
    }
    // A new project stays empty.
    Project empty(nullptr);
    ProjectReader reader;
    QVERIFY(!reader.readProjectText(&empty, text, true));
    QVERIFY(!empty.zarnMachine);
    QVERIFY(empty.machines.isEmpty());
}

void TestProjectXmlReader::boundsRefuseDocument_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("accepted");
    // Events are allowed from 0 to 32, and a negative count is refused.
    QTest::newRow("32 events") << QByteArray("numin=\"1\"") << QByteArray("numin=\"32\"") << true;
    QTest::newRow("33 events") << QByteArray("numin=\"1\"") << QByteArray("numin=\"33\"") << false;
    QTest::newRow("negative events")
        << QByteArray("numin=\"1\"") << QByteArray("numin=\"-1\"") << false;
    // Builds a list of 33 names, e0 to e32, one more than the 32 allowed.
    QByteArray many = "<inputnames>e0";
    for (int i = 1; i < 33; ++i) {
        many += ",e" + QByteArray::number(i);
    }
    QTest::newRow("33 event names") << QByteArray("<inputnames>go") << many << false;
    // Outputs are allowed up to 1024, for plain counts, for Moore outputs and for a range such as
    // q[1023..0]. A range of two thousand million is refused before any names are made.
    QTest::newRow("1024 outputs") << QByteArray("numout=\"2\"") << QByteArray("numout=\"1024\"")
                                  << true;
    QTest::newRow("1025 outputs") << QByteArray("numout=\"2\"") << QByteArray("numout=\"1025\"")
                                  << false;
    QTest::newRow("1025 moore outputs")
        << QByteArray("nummooreout=\"0\" numbits=\"1\" numin=\"1\"")
        << QByteArray("nummooreout=\"1025\" numbits=\"1\" numin=\"1\"") << false;
    QTest::newRow("huge output range")
        << QByteArray("q[1..0]") << QByteArray("q[2000000000..0]") << false;
    QTest::newRow("1024 output names") << QByteArray("q[1..0]") << QByteArray("q[1023..0]") << true;
    // State codes are allowed from 0 to 65535. The indices in from and to, and the initial state,
    // are refused when they fall outside that range.
    QTest::newRow("code 65535") << QByteArray("code=\"0\" xpos=\"100\" ypos=\"100\" radius=\"40\"")
                                << QByteArray(
                                       "code=\"65535\" xpos=\"100\" ypos=\"100\" radius=\"40\"")
                                << true;
    QTest::newRow("code 65536") << QByteArray("code=\"0\" xpos=\"100\" ypos=\"100\" radius=\"40\"")
                                << QByteArray(
                                       "code=\"65536\" xpos=\"100\" ypos=\"100\" radius=\"40\"")
                                << false;
    QTest::newRow("negative code")
        << QByteArray("code=\"0\" xpos=\"100\" ypos=\"100\" radius=\"40\"")
        << QByteArray("code=\"-1\" xpos=\"100\" ypos=\"100\" radius=\"40\"") << false;
    QTest::newRow("from 70000") << QByteArray("<from>0</from>") << QByteArray("<from>70000</from>")
                                << false;
    QTest::newRow("to 70000") << QByteArray("<to>0</to>") << QByteArray("<to>70000</to>") << false;
    QTest::newRow("initial state 99999")
        << QByteArray("initialstate=\"0\" statefont=\"Helvetica\" statefontsize=\"8\" "
                      "statefontweight=\"50\" statefontitalic=\"0\" transfont=\"Helvetica\" "
                      "transfontsize=\"8\" transfontweight=\"50\" transfontitalic=\"0\" "
                      "arrowtype=\"4\" draw_it=\"1\"")
        << QByteArray("initialstate=\"99999\" statefont=\"Helvetica\" statefontsize=\"8\" "
                      "statefontweight=\"50\" statefontitalic=\"0\" transfont=\"Helvetica\" "
                      "transfontsize=\"8\" transfontweight=\"50\" transfontitalic=\"0\" "
                      "arrowtype=\"4\" draw_it=\"1\"")
        << false;
    // Reals up to 1e9 in size pass in any notation. 1e10, 1000000001 and 1000000000.5 are refused,
    // as are inf and nan. The malformed 1.2.3 is still accepted.
    QTest::newRow("real 1e9") << QByteArray("endx=\"130.6417777247008\"")
                              << QByteArray("endx=\"-1e9\"") << true;
    QTest::newRow("real 1e10") << QByteArray("endx=\"130.6417777247008\"")
                               << QByteArray("endx=\"1e10\"") << false;
    // Plain digits: nine before the point stay below the bound, ten may not.
    QTest::newRow("real of nine digits")
        << QByteArray("endx=\"130.6417777247008\"") << QByteArray("endx=\"999999999\"") << true;
    QTest::newRow("real of ten digits")
        << QByteArray("endx=\"130.6417777247008\"") << QByteArray("endx=\"1000000001\"") << false;
    QTest::newRow("real of nine digits and a fraction")
        << QByteArray("endx=\"130.6417777247008\"") << QByteArray("endx=\"-99999999.99999\"")
        << true;
    QTest::newRow("real of ten digits and a fraction")
        << QByteArray("endx=\"130.6417777247008\"") << QByteArray("endx=\"1000000000.5\"") << false;
    QTest::newRow("infinite") << QByteArray("endx=\"130.6417777247008\"")
                              << QByteArray("endx=\"inf\"") << false;
    QTest::newRow("not a number") << QByteArray("endx=\"130.6417777247008\"")
                                  << QByteArray("endx=\"nan\"") << false;
    QTest::newRow("malformed real")
        << QByteArray("endx=\"130.6417777247008\"") << QByteArray("endx=\"1.2.3\"") << true;
    // The same bound on reals covers state positions, the radius and the initial arrow.
    QTest::newRow("huge state position")
        << QByteArray("xpos=\"100\" ypos=\"100\" radius=\"40\"")
        << QByteArray("xpos=\"1e300\" ypos=\"100\" radius=\"40\"") << false;
    QTest::newRow("huge radius") << QByteArray("radius=\"40\"")
                                 << QByteArray("radius=\"2000000000\"") << false;
    QTest::newRow("huge arrow") << QByteArray("<itransition xpos=\"0\"")
                                << QByteArray("<itransition xpos=\"-1e99\"") << false;
    // A task nested inside another task is refused.
    QTest::newRow("machine inside a machine")
        << QByteArray("<timer code=\"\"/>")
        << QByteArray("<zarntask name=\"inner\"/><timer code=\"\"/>") << false;
    // Refused after a whole task was built: nothing of it may stay.
    QTest::newRow("later task refused")
        << QByteArray("</corvane>")
        << QByteArray("<zarntask name=\"second\" numin=\"40\"/></corvane>") << false;
}

void TestProjectXmlReader::boundsRefuseDocument()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, accepted);
    QByteArray text = fixture::readData("minimal.zarn");
    QVERIFY(text.contains(from));
    // Only the first match is replaced, because several elements in the file can hold the same
    // text.
    text.replace(text.indexOf(from), from.size(), to);

    for (bool whole : {true, false}) {
        std::unique_ptr<Project> project = readWhole(fixture::readData("import_base.zarn"));
        QVERIFY(project);
        const QByteArray before = snapshot(project.get());
        ProjectReader reader;
        // A whole read goes into a fresh project whose parent is the base project; an import goes
        // into the base project itself. Either way, the base's snapshot must not change when the
        // read is refused.
        Project* target = whole ? new Project(project.get()) : project.get();
        Project* result = reader.readProjectText(target, text, whole);
        QCOMPARE(result == target, accepted);
        if (!accepted) {
            // Refused in the one pass where the check over the parsed
            // document refuses it, for the same reason at the same place.
            ProjectCheck::Target checked;
            checked.reader = ProjectElements::Dom;
            ProjectCheck check(checked);
            QVERIFY(!check.check(ProjectXml::parse(text).documentElement()));
            QCOMPARE(reader.lastError(), QStringLiteral("xml file refused: ") + check.reason());
            // A refused whole read leaves the target without a connection machine, even when a
            // complete task was built before the refusal.
            QVERIFY(!target->zarnMachine || !whole);
            QCOMPARE(snapshot(project.get()), before);
        }
    }
}

void TestProjectXmlReader::lineWidthsStayWithinWhatAPenHolds_data()
{
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<int>("read");
    // Widths below 0 are raised to 0, and widths above 32767 are lowered to 32767.
    QTest::newRow("usual") << QByteArray("7") << 7;
    QTest::newRow("negative") << QByteArray("-3") << 0;
    QTest::newRow("widest a pen holds") << QByteArray("32767") << 32767;
    QTest::newRow("wider") << QByteArray("40000") << 32767;
}

void TestProjectXmlReader::lineWidthsStayWithinWhatAPenHolds()
{
    QFETCH(QByteArray, width);
    QFETCH(int, read);
    // A width the pen refuses would leave the old width with a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPen")));
    std::unique_ptr<Project> project =
        readWhole("<corvane><zarntask name=\"t\" numin=\"0\" numout=\"0\"><state code=\"0\" "
                  "xpos=\"50\" ypos=\"50\" radius=\"40\" linewidth=\"" +
                  width + "\">s</state></zarntask></corvane>");
    QVERIFY(project);
    QCOMPARE(project->machines.at(0)->states.at(0)->pen.width(), read);
}

void TestProjectXmlReader::stateLimitCountsPerTask()
{
    // Builds a single task with the given number of states, coded 0 to n − 1 and placed 10 apart
    // along x.
    auto document = [](int states) {
        QByteArray text = "<corvane><zarntask name=\"big\" numin=\"0\" numout=\"0\">";
        for (int i = 0; i < states; ++i) {
            text += "<state code=\"" + QByteArray::number(i) + "\" xpos=\"" +
                    QByteArray::number(i * 10) + "\" ypos=\"0\" radius=\"4\">s</state>";
        }
        return text + "</zarntask></corvane>";
    };
    // 256 states in one task are accepted, and 257 are refused with a message that names the
    // limit.
    std::unique_ptr<Project> ok = readWhole(document(256));
    QVERIFY(ok);
    QCOMPARE(ok->machines.at(0)->states.size(), 256);

    ProjectReader reader;
    QVERIFY(!readWhole(document(257), &reader));
    QVERIFY(reader.lastError().contains(QStringLiteral("more than 256 states")));
}

void TestProjectXmlReader::savedFileOpensAgainAtTheEdges()
{
    // A self-loop laid around a state at the edge of the range reaches past
    // it, a position may be no number at all, and C code may hold a form
    // feed, which XML cannot carry: the saved file opens all the same.
    std::unique_ptr<Project> project(fixture::buildProject());
    Machine* uart = project->machines.at(2);
    GState* edge = uart->states.at(0);
    // Places the state at the edge of the allowed range, so the straightened self-loop around it
    // reaches past 1e9, which the check at the next lines confirms.
    edge->setX(1e9);
    edge->setY(-1e9);
    GTransition* loop =
        fixture::connect(project.get(), edge, edge, QStringLiteral("evtRx"), QString(), true);
    loop->setPosition(1e9 + 40.0, -1e9);
    loop->straighten();
    QVERIFY(loop->c1x > 1e9);
    // A y position that is not a number is written and then read back as 0.
    project->machines.at(0)->states.at(1)->setY(std::nan(""));
    // The form feed in the code cannot be written as XML, so it is dropped, and the rest of the
    // text comes back as a();<newline>b();.
    project->machines.at(0)->states.at(0)->entry_actions = QStringLiteral("a();\f\nb();");

    const QByteArray text = ProjectWriter::projectFileText(project.get());
    ProjectReader reader;
    std::unique_ptr<Project> read = readWhole(text, &reader);
    QVERIFY2(read, qPrintable(reader.lastError()));
    QCOMPARE(read->machines.at(2)->states.at(0)->xpos, 1e9);
    QCOMPARE(read->machines.at(0)->states.at(1)->ypos, 0.0);
    QCOMPARE(read->machines.at(0)->states.at(0)->entry_actions, QStringLiteral("a();\nb();"));
    // After the type is copied, a second write of the read project has to read back and then write
    // out to exactly the same bytes.
    read->type = project->type;
    const QByteArray again = ProjectWriter::projectFileText(read.get());
    std::unique_ptr<Project> third = readWhole(again);
    QVERIFY(third);
    third->type = project->type;
    QCOMPARE(ProjectWriter::projectFileText(third.get()), again);
}

void TestProjectXmlReader::importOffsetsCodesPastEveryNode()
{
    std::unique_ptr<Project> project = readWhole(fixture::readData("import_base.zarn"));
    QVERIFY(project);
    Machine* zarn = project->zarnMachine;
    // The base file holds box codes 0, 3 and 1, so the live count of 3 would clash with box "b".
    QCOMPARE(stateCodes(zarn), (QList<int>{0, 3, 1}));

    ProjectReader reader;
    QCOMPARE(
        reader.readProjectText(project.get(), fixture::readData("import_driver.driver"), false),
        project.get());
    // The new box gets a code above every existing one (not the live count,
    // 3, which box "b" already has).
    QCOMPARE(stateNames(zarn), (QStringList{"a", "b", "c", "uart"}));
    // The import takes the highest code plus one, which is 4. The next import takes 5. After the
    // box with code 5 is deleted, the live highest code is 4, yet the third import still takes 6.
    QCOMPARE(stateCodes(zarn), (QList<int>{0, 3, 1, 4}));
    GState* uart = zarn->states.at(3);
    QVERIFY(uart->finalstate);
    // Its connection runs from and to the imported box, never to box "b".
    QCOMPARE(uart->outgoing.size(), 1);
    QCOMPARE(uart->outgoing.at(0)->endState(), uart);
    QCOMPARE(zarn->states.at(1)->incoming.size(), 1);
    QCOMPARE(zarn->states.at(1)->outgoing.size(), 0);
    // The task joins the end of the list, paired with the new box.
    QCOMPARE(project->machines.size(), 4);
    QCOMPARE(project->machines.at(3)->name, QStringLiteral("uart"));
    QCOMPARE(project->machines.at(3)->interface->providers.size(), 1);

    // A second import goes past the first.
    QCOMPARE(
        reader.readProjectText(project.get(), fixture::readData("import_driver.driver"), false),
        project.get());
    QCOMPARE(stateCodes(zarn), (QList<int>{0, 3, 1, 4, 5}));
    // The second imported box's own connection loops back to itself, not to the first imported
    // box.
    QCOMPARE(zarn->states.at(4)->outgoing.at(0)->endState(), zarn->states.at(4));

    // Deleted boxes keep their codes, and imports do not reuse them.
    zarn->deleteState(zarn->states.at(4));
    QCOMPARE(
        reader.readProjectText(project.get(), fixture::readData("import_driver.driver"), false),
        project.get());
    QCOMPARE(zarn->states.last()->code, 6);
}

void TestProjectXmlReader::importKeepsProjectsOwnTypesListsAndInitialState()
{
    std::unique_ptr<Project> project = readWhole(fixture::readData("import_base.zarn"));
    QVERIFY(project);
    Machine* zarn = project->zarnMachine;
    GState* initial = zarn->initialState;
    QCOMPARE(initial, zarn->states.at(1));
    GITransition* arrow = zarn->initialTransition;
    const double arrowX = arrow->xpos;

    ProjectReader reader;
    QCOMPARE(
        reader.readProjectText(project.get(), fixture::readData("import_driver.driver"), false),
        project.get());
    // An import leaves the base project's block, name lists and counts, name, initial state and
    // arrow, framework and board exactly as they were.
    QCOMPARE(zarn->block, QStringLiteral("typedef int base_t;"));
    QCOMPARE(zarn->inputNames, QStringList{"own"});
    QCOMPARE(zarn->outputNames, QStringList{"mine"});
    QCOMPARE(zarn->numin, 1);
    QCOMPARE(zarn->numout, 1);
    QCOMPARE(zarn->name, QStringLiteral("zarn"));
    QCOMPARE(zarn->initialState, initial);
    QCOMPARE(zarn->initialTransition, arrow);
    QCOMPARE(arrow->xpos, arrowX);
    QCOMPARE(project->framework, QStringLiteral("STM32F4"));
    QCOMPARE(project->board, QStringLiteral("b"));
}

void TestProjectXmlReader::importFrameworkTest_data()
{
    // A driver is imported when its framework matches the project's, is absent or empty, or
    // contains "All" in that exact case. Otherwise a status message is sent and the project stays
    // unchanged.
    QTest::addColumn<QByteArray>("framework");
    QTest::addColumn<bool>("imported");
    QTest::newRow("same") << QByteArray("framework=\"STM32F4\"") << true;
    QTest::newRow("All") << QByteArray("framework=\"All\"") << true;
    QTest::newRow("contains All") << QByteArray("framework=\"STM32All\"") << true;
    QTest::newRow("absent") << QByteArray("") << true;
    QTest::newRow("empty") << QByteArray("framework=\"\"") << true;
    QTest::newRow("other") << QByteArray("framework=\"STM32F1\"") << false;
    QTest::newRow("lower-case all") << QByteArray("framework=\"all\"") << false;
}

void TestProjectXmlReader::importFrameworkTest()
{
    QFETCH(QByteArray, framework);
    QFETCH(bool, imported);
    QByteArray text = fixture::readData("import_driver.driver");
    // Only the first framework attribute, the one in the driver file, is replaced, which also
    // covers removing the attribute for the "absent" row.
    text.replace("framework=\"STM32F4\"", framework);

    std::unique_ptr<Project> project = readWhole(fixture::readData("import_base.zarn"));
    QVERIFY(project);
    const QByteArray before = snapshot(project.get());
    ProjectReader reader;
    QSignalSpy spy(&reader, &ProjectReader::statusMessage);
    QCOMPARE(reader.readProjectText(project.get(), text, false), project.get());
    QCOMPARE(project->machines.size(), imported ? 4 : 3);
    if (imported) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        // Drops the 11 characters of framework=" and the closing quote, so framework="STM32F1"
        // gives STM32F1.
        const QString value = QString::fromLatin1(framework.mid(11, framework.size() - 12));
        QCOMPARE(spy.at(0).at(0).toString(),
                 QStringLiteral("not valid driver for the framework:") + value);
        // The status message's second argument is 3000.
        QCOMPARE(spy.at(0).at(1).toInt(), 3000);
        QCOMPARE(snapshot(project.get()), before);
    }
}

void TestProjectXmlReader::documentWithoutZarnGetsEmptyConnectionMachine()
{
    std::unique_ptr<Project> project = readWhole(fixture::readData("no_zarn.task"));
    QVERIFY(project);
    QCOMPARE(project->board, QStringLiteral("brd"));
    QCOMPARE(project->projectsetting, QStringLiteral("k=v"));
    QVERIFY(project->debug);
    // A file without a connection machine still gets one, and it has no boxes.
    QVERIFY(project->zarnMachine);
    QVERIFY(project->zarnMachine->states.isEmpty());
    QCOMPARE(project->machines.size(), 1);
    QCOMPARE(project->currentMachine, project->machines.at(0));
    Machine* solo = project->machines.at(0);
    QCOMPARE(solo->initOrder, QStringLiteral("1"));
    QVERIFY(solo->dirty);
    QCOMPARE(solo->setting, QStringLiteral("s"));
    QCOMPARE(solo->states.at(0)->outgoing.at(0)->endState(), solo->states.at(1));

    // A later import has a connection machine to add to.
    ProjectReader reader;
    QCOMPARE(
        reader.readProjectText(project.get(), fixture::readData("import_driver.driver"), false),
        project.get());
    // The imported box is the first in the new connection machine, so it gets code 0.
    QCOMPARE(project->zarnMachine->states.size(), 1);
    QCOMPARE(project->zarnMachine->states.at(0)->code, 0);
    QCOMPARE(project->machines.size(), 2);
    // And it saves without reaching past the boxes.
    QVERIFY(!ProjectWriter::projectFileText(project.get()).isEmpty());

    // The root alone.
    std::unique_ptr<Project> bare = readWhole("<corvane framework=\"F\"/>");
    QVERIFY(bare);
    QCOMPARE(bare->framework, QStringLiteral("F"));
    QVERIFY(bare->zarnMachine);
    QVERIFY(bare->machines.isEmpty());
}

void TestProjectXmlReader::pasteRoundTripKeepsTextOutsideLatin1()
{
    std::unique_ptr<Project> source(fixture::buildProject());
    Machine* zarn = source->zarnMachine;
    // Only the selected box is copied, renamed with Cyrillic text, together with the first task's
    // first state renamed with CJK text and a symbol.
    zarn->states.at(0)->selected = true;
    zarn->states.at(0)->name = QStringLiteral("задача");
    source->machines.at(0)->states.at(0)->name = QStringLiteral("状態 ∑");
    std::unique_ptr<MimeMachine> mime(ProjectWriter::copyMime(source.get()));

    std::unique_ptr<Project> target = readWhole(fixture::readData("import_base.zarn"));
    QVERIFY(target);
    ProjectReader reader;
    const QString text = MimeMachine::textOf(mime.get());
    // The copied text is encoded as UTF-8 before it is read back, so the names outside Latin-1 are
    // expected to arrive unchanged.
    QCOMPARE(reader.readProjectText(target.get(), text.toUtf8(), false), target.get());
    QCOMPARE(target->zarnMachine->states.last()->name, QStringLiteral("задача"));
    QCOMPARE(target->machines.last()->states.at(0)->name, QStringLiteral("状態 ∑"));
    QCOMPARE(target->machines.last()->states.at(0)->entry_actions,
             source->machines.at(0)->states.at(0)->entry_actions);
}

void TestProjectXmlReader::truncatedPayloadAddsNothing()
{
    std::unique_ptr<Project> source(fixture::buildProject());
    // Selects every box, so the payload holds all three tasks.
    for (GState* s : source->zarnMachine->states) {
        s->selected = true;
    }
    const QByteArray payload = ProjectWriter::copyText(source.get());
    std::unique_ptr<Project> target = readWhole(fixture::readData("import_base.zarn"));
    QVERIFY(target);
    const QByteArray before = snapshot(target.get());
    ProjectReader reader;
    // Cut anywhere, the payload is refused whole.
    for (int cut = 1; cut < payload.size(); cut += 97) {
        QVERIFY(!reader.readProjectText(target.get(), payload.left(cut), false));
    }
    QCOMPARE(snapshot(target.get()), before);
    QCOMPARE(reader.readProjectText(target.get(), payload, false), target.get());
    // The 3 tasks from the base file plus the 3 copied ones give 6.
    QCOMPARE(target->machines.size(), 6);
}

// A task (or a connection) without its box was left in the project
// unseen, saved with it, and paired with the box of the next import.
void TestProjectXmlReader::importPairsEveryTaskWithABox_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");

    // A task without a box, connections without boxes and a box without a task are all refused.
    // Only a box together with its task is accepted.
    QTest::newRow("task without a box")
        << QByteArray("<corvane><zarntask name=\"t\" numout=\"1\"/></corvane>") << false;
    QTest::newRow("connection without boxes")
        << QByteArray("<corvane><zarn><transition xpos=\"1\" ypos=\"1\" endx=\"9\" "
                      "endy=\"9\"/></zarn></corvane>")
        << false;
    QTest::newRow("box without a task")
        << QByteArray("<corvane><zarn><state code=\"0\" xpos=\"50\" ypos=\"50\" "
                      "radius=\"40\"/></zarn></corvane>")
        << false;
    QTest::newRow("a box for its task")
        << QByteArray("<corvane><zarn><state code=\"0\" xpos=\"50\" ypos=\"50\" "
                      "radius=\"40\"/></zarn><zarntask name=\"t\"/></corvane>")
        << true;
}

void TestProjectXmlReader::importPairsEveryTaskWithABox()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);

    std::unique_ptr<Project> target = readWhole(fixture::readData("import_base.zarn"));
    QVERIFY(target);
    const QByteArray before = snapshot(target.get());
    const qsizetype tasks = target->machines.size();
    // A successful import adds exactly one task and one box, and a refusal names a box in its
    // error and leaves the snapshot unchanged.
    const int boxes = target->zarnMachine->stateCount();
    ProjectReader reader;
    const bool read = reader.readProjectText(target.get(), text, false) == target.get();
    QCOMPARE(read, taken);
    if (!taken) {
        QVERIFY(reader.lastError().contains(QStringLiteral("box")));
        QCOMPARE(snapshot(target.get()), before);
        return;
    }
    QCOMPARE(target->machines.size(), tasks + 1);
    QCOMPARE(target->zarnMachine->stateCount(), boxes + 1);
}

QTEST_MAIN(TestProjectXmlReader)
#include "tst_projectxmlreader.moc"
