// The streaming project reader: loading (agreeing with the DOM reader where
// both read the same thing), the older vocabulary, pasting into a task with
// code remapping, limit questions and one undo record, documents refused
// whole, and a bounded fuzz smoke.

#include "files/xmlhandler.h"

#include "files/projectreader.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"
#include "model/selection.h"
#include "model/undolog.h"

#include "answeringmessages.h"
#include "tst_projectxmlfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QByteArray saxData(const QString& name)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/sax/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

QString question(const char* what)
{
    return QStringLiteral("The number of %1 exceeds the limit of this machine.\n"
                          "Do you want to increase the number of %1 of the machine?")
        .arg(QLatin1String(what));
}

bool loadSax(Project* project, const QByteArray& text)
{
    XMLHandler handler(project, nullptr, true, true);
    return handler.parse(text);
}

QList<QByteArray> transitionLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().startsWith("<transition "))
            lines << line;
    }
    return lines;
}

QString real(double value)
{
    return QString::number(value, 'g', 17);
}

QString codeOf(const State* state)
{
    return state ? QString::number(state->code) : QStringLiteral("-");
}

QString valueText(const IOInfo* value)
{
    return value ? value->text() : QStringLiteral("-");
}

// Everything of a machine that both readers read, one item a line.
QStringList dump(const Machine* m)
{
    QStringList lines;
    if (!m) {
        return {QStringLiteral("no machine")};
    }
    lines << m->name << m->version << m->author << m->description
          << QStringLiteral("type %1 moore %2 in %3 out %4")
                 .arg(m->type)
                 .arg(m->nummooreout)
                 .arg(m->numin)
                 .arg(m->numout)
          << m->inputNames.join(QLatin1Char('|')) << m->outputNames.join(QLatin1Char('|'))
          << m->mooreOutputNames.join(QLatin1Char('|')) << m->stateFont.toString()
          << m->transFont.toString()
          << QStringLiteral("arrow %1 draw %2").arg(m->arrowtype).arg(m->draw_it) << m->board
          << m->block << m->setting << m->path << m->command << m->table;
    if (m->interface) {
        lines << m->interface->timer.code;
        auto functions = [&lines](const char* kind, const QList<Interface*>& list) {
            for (const Interface* f : list) {
                lines << QStringLiteral("%1 %2 %3 (%4) (%5) %6")
                             .arg(QLatin1String(kind), f->funType, f->funName,
                                  f->parameterTypes.join(QLatin1Char('|')),
                                  f->parameterNames.join(QLatin1Char('|')), f->code);
            }
        };
        functions("provider", m->interface->providers);
        functions("user", m->interface->users);
    }
    auto transitions = [&lines](const GState* owner) {
        for (const GTransition* t : owner->outgoing) {
            const TransitionInfo* info = t->info;
            lines << QStringLiteral("  transition %1 -> %2 type %3 at %4,%5 end %6,%7 c %8,%9 "
                                    "%10,%11 straight %12 [%13] in [%14] out [%15]")
                         .arg(codeOf(t->start), codeOf(t->end),
                              info ? QString::number(info->type) : QStringLiteral("none"),
                              real(t->xpos), real(t->ypos), real(t->endx), real(t->endy),
                              real(t->c1x), real(t->c1y))
                         .arg(real(t->c2x), real(t->c2y))
                         .arg(t->straight)
                         .arg(t->description, info ? info->inputText() : QString(),
                              info ? info->outputText() : QString());
        }
    };
    for (const GState* s : m->states) {
        lines << QStringLiteral("state %1 [%2] [%3] at %4,%5 r %6 pen %7/%8 final %9 high %10")
                     .arg(codeOf(s), s->name, s->description, real(s->xpos), real(s->ypos))
                     .arg(s->radius)
                     .arg(s->pen.color().name(QColor::HexArgb))
                     .arg(s->pen.width())
                     .arg(s->finalstate)
                     .arg(s->high)
              << s->entry_actions << s->exit_actions << valueText(s->mooreOutputs);
        transitions(s);
    }
    lines << QStringLiteral("placeholder");
    transitions(m->phantomState);
    lines << QStringLiteral("initial %1").arg(codeOf(m->initialState));
    if (const GITransition* arrow = m->initialTransition) {
        lines << QStringLiteral("arrow %1,%2 -> %3,%4 at %5")
                     .arg(real(arrow->xpos), real(arrow->ypos), real(arrow->endx),
                          real(arrow->endy), codeOf(arrow->end));
    }
    return lines;
}

QStringList dump(const Project* project)
{
    QStringList lines{QStringLiteral("project type %1").arg(project->type)};
    lines << QStringLiteral("connection machine") << dump(project->zarnMachine);
    for (const Machine* task : project->machines) {
        lines << QStringLiteral("task") << dump(task);
    }
    return lines;
}

GState* stateNamed(const Machine* m, const QString& name)
{
    for (GState* s : m->states) {
        if (s->name == name) {
            return s;
        }
    }
    return nullptr;
}

// A task with the states a (0), b (1) and c (2), a the initial state, and a
// transition from a to b on the event "go".
Machine* newTarget(Project* project)
{
    Machine* task =
        fixture::newTask(project, QStringLiteral("target"), QStringLiteral("go"), QString(), 0);
    GState* a = task->newState(QStringLiteral("a"), QString(), 0, nullptr, 100, 100, 40, 1.0,
                               QPen(Qt::black), false, false, QString(), QString());
    GState* b = task->newState(QStringLiteral("b"), QString(), 1, nullptr, 200, 100, 40, 1.0,
                               QPen(Qt::black), false, false, QString(), QString());
    task->newState(QStringLiteral("c"), QString(), 2, nullptr, 300, 100, 40, 1.0, QPen(Qt::black),
                   true, false, QString(), QString());
    fixture::connect(project, a, b, QStringLiteral("go"), QString(), true);
    project->currentMachine = task;
    return task;
}

QByteArray taskText(Project* project, Machine* task)
{
    return ProjectWriter::taskText(project, task, false, ProjectWriter::Codes::KeepModel,
                                   ProjectXml::payloadIndent);
}

// A payload of one "zarn" element around the given children.
QByteArray payload(const QByteArray& attributes, const QByteArray& children)
{
    return "<?xml version=\"1.0\"?>\n<corvane version=\"1.4\">\n<zarn " + attributes + ">\n" +
           children + "\n</zarn>\n</corvane>\n";
}

} // namespace

class TestXmlHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void readersAgreeOnWrittenDocuments_data();
    void readersAgreeOnWrittenDocuments();
    void everyAttributeSurvivesBothReaders();
    void documentsReopenAsSaved_data();
    void documentsReopenAsSaved();
    void conditionFlagsAreRead_data();
    void conditionFlagsAreRead();
    void olderVocabulary();
    void olderVocabularyOnlyInOlderDocuments();
    void namesListsAndFunctions();

    void pasteIntoTask();
    void pasteKeepsFreeCodesAndResolvesDuplicates();
    void pasteLimitQuestions_data();
    void pasteLimitQuestions();
    void limitQuestionsComeBeforeAnyChange();
    void pasteInitialState();
    void pastedTaskIsRecorded();
    void pasteBeyondTaskLimitIsRefused_data();
    void pasteBeyondTaskLimitIsRefused();
    void elementsAfterAMachineElement();

    void statesWithoutCodeJoinTheMachine();
    void everyTransitionGetsACondition();
    void textsAreKeptWhole();
    void refusedDocumentsChangeNothing_data();
    void refusedDocumentsChangeNothing();
    void hostileShapesAreRefused_data();
    void hostileShapesAreRefused();

    void fuzzSmoke();

private:
    AnsweringMessages m_answers;
};

void TestXmlHandler::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));
}

void TestXmlHandler::cleanup()
{
    setMessageHandler(nullptr);
    m_answers = AnsweringMessages();
}

// ---------------------------------------------------------------------------
// Loading

void TestXmlHandler::readersAgreeOnWrittenDocuments_data()
{
    QTest::addColumn<QByteArray>("text");
    std::unique_ptr<Project> built(fixture::buildProject());
    QTest::newRow("project file") << ProjectWriter::projectFileText(built.get());
    QTest::newRow("task file") << ProjectWriter::taskText(built.get(), built->machines.at(0), false,
                                                          ProjectWriter::Codes::KeepModel,
                                                          ProjectXml::fileIndent);
    for (GState* node : built->zarnMachine->states) {
        node->selected = true;
    }
    QTest::newRow("clipboard copy") << ProjectWriter::copyText(built.get());
    QTest::newRow("minimal fixture") << fixture::readData(QStringLiteral("minimal.zarn"));
}

void TestXmlHandler::readersAgreeOnWrittenDocuments()
{
    QFETCH(QByteArray, text);
    Project dom(nullptr);
    ProjectReader reader;
    QVERIFY2(reader.readProjectText(&dom, text, true) == &dom, qPrintable(reader.lastError()));
    Project sax(nullptr);
    setMessageHandler(&m_answers);
    XMLHandler handler(&sax, nullptr, true, true);
    QVERIFY2(handler.parse(text), qPrintable(handler.errorString()));
    QVERIFY(m_answers.asked.isEmpty());
    QVERIFY(sax.undoLog->records.isEmpty());
    QVERIFY(!sax.changed);

    QVERIFY(!sax.machines.isEmpty());
    QCOMPARE(sax.machines.size(), dom.machines.size());
    for (int i = 0; i < sax.machines.size(); ++i) {
        QCOMPARE(dump(sax.machines.at(i)), dump(dom.machines.at(i)));
    }
    // The DOM reader gives every project a connection machine; compare it
    // where the document has one.
    if (text.contains("<zarn ")) {
        QCOMPARE(dump(sax.zarnMachine), dump(dom.zarnMachine));
    }
}

void TestXmlHandler::everyAttributeSurvivesBothReaders()
{
    std::unique_ptr<Project> built(fixture::buildEveryAttributeProject());
    const QByteArray first = ProjectWriter::projectFileText(built.get());
    for (const char* set :
         {"invert=\"1\"", "any=\"1\"", "default=\"1\"", "vartrace=\"1\"", "dirty=\"1\"",
          "high=\"1\"", "finalstate=\"1\"", "debug=\"1\"", "<outputnames>q,,r</outputnames>",
          "<outputnames_moore>m,,n</outputnames_moore>"}) {
        QVERIFY2(first.contains(set), set);
    }

    Project dom(nullptr);
    ProjectReader reader;
    QVERIFY2(reader.readProjectText(&dom, first, true) == &dom, qPrintable(reader.lastError()));
    QCOMPARE(ProjectWriter::projectFileText(&dom), first);

    // The streaming reader loads into an open project and leaves that
    // project's own settings as they are.
    Project sax(nullptr);
    sax.board = built->board;
    sax.framework = built->framework;
    sax.projectsetting = built->projectsetting;
    sax.includesetting = built->includesetting;
    sax.debug = built->debug;
    XMLHandler handler(&sax, nullptr, true, true);
    QVERIFY2(handler.parse(first), qPrintable(handler.errorString()));
    QCOMPARE(ProjectWriter::projectFileText(&sax), first);
}

// Documents the fuzzer found saving one thing and reopening as another:
// save, open, save gives the same bytes through either reader, and every
// count equals its list's length.
void TestXmlHandler::documentsReopenAsSaved_data()
{
    QTest::addColumn<QByteArray>("text");
    // Its transitions as the reopen gives them.
    QTest::addColumn<bool>("alreadySaved");
    QTest::addColumn<QByteArray>("never");

    QTest::newRow("task without its name lists")
        << QByteArray("<corvane><zarntask numout=\"1\"/></corvane>") << false << QByteArray();
    QTest::newRow("task with fewer names than inputs")
        << QByteArray("<corvane><zarntask numin=\"3\" numout=\"2\" nummooreout=\"1\">"
                      "<inputnames>a,b</inputnames></zarntask></corvane>")
        << false << QByteArray();
    QByteArray loop = fixture::readData(QStringLiteral("minimal.zarn"));
    QVERIFY(loop.contains("straight=\"0\""));
    loop.replace("straight=\"0\"", "straight=\"1\"");
    QTest::newRow("older file with a straight self-loop")
        << loop << false << QByteArray("straight=\"1\"");

    // States moved by offsets that thirds do not hold exactly.
    std::unique_ptr<Project> built(fixture::buildProject());
    for (Machine* m : built->machines) {
        for (GState* s : m->states)
            s->move(10.1, 0.7);
    }
    for (GState* s : built->zarnMachine->states)
        s->move(0.3, 1.0 / 3.0);
    QTest::newRow("moved straight transitions")
        << ProjectWriter::projectFileText(built.get()) << true << QByteArray();
}

void TestXmlHandler::documentsReopenAsSaved()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, alreadySaved);
    QFETCH(QByteArray, never);

    auto domRead = [](const QByteArray& in, Project* p) {
        ProjectReader reader;
        return reader.readProjectText(p, in, true) == p;
    };
    auto saxRead = [](const QByteArray& in, Project* p) {
        XMLHandler handler(p, nullptr, true, true);
        return handler.parse(in);
    };
    QByteArray first[2];
    for (int r = 0; r < 2; ++r) {
        const auto read = r == 0 ? std::function<bool(const QByteArray&, Project*)>(domRead)
                                 : std::function<bool(const QByteArray&, Project*)>(saxRead);
        Project once(nullptr);
        QVERIFY(read(text, &once));
        for (const Machine* m : once.machines) {
            QCOMPARE(m->inputNames.size(), qsizetype(m->numin));
            QCOMPARE(m->outputNames.size(), qsizetype(m->numout));
            QCOMPARE(m->mooreOutputNames.size(), qsizetype(m->nummooreout));
        }
        first[r] = ProjectWriter::projectFileText(&once);
        if (alreadySaved)
            QCOMPARE(transitionLines(first[r]), transitionLines(text));
        if (!never.isEmpty())
            QVERIFY(!first[r].contains(never));
        Project twice(nullptr);
        QVERIFY(read(first[r], &twice));
        QCOMPARE(ProjectWriter::projectFileText(&twice), first[r]);
    }
}

void TestXmlHandler::conditionFlagsAreRead_data()
{
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("any");
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("none") << QByteArray() << "go" << false << false << false;
    QTest::newRow("invert") << QByteArray("invert=\"1\"") << "go" << true << false << false;
    QTest::newRow("invert 0") << QByteArray("invert=\"0\"") << "go" << false << false << false;
    QTest::newRow("any") << QByteArray("any=\"1\"") << "x" << false << true << false;
    QTest::newRow("any wins over invert")
        << QByteArray("invert=\"1\" any=\"1\"") << "x" << false << true << false;
    QTest::newRow("default wins") << QByteArray("invert=\"1\" any=\"1\" default=\"1\"") << "x"
                                  << false << false << true;
    QTest::newRow("default") << QByteArray("default=\"1\"") << "go" << false << false << true;
}

void TestXmlHandler::conditionFlagsAreRead()
{
    QFETCH(QByteArray, flags);
    QFETCH(QString, text);
    QFETCH(bool, invert);
    QFETCH(bool, any);
    QFETCH(bool, isDefault);
    const QByteArray document = "<corvane><zarntask name=\"t\" numin=\"1\">"
                                "<inputnames>go</inputnames>"
                                "<state code=\"0\">a</state>"
                                "<transition type=\"0\"><from>0</from><to>0</to>"
                                "<inputs " +
                                flags + ">go</inputs></transition></zarntask></corvane>";
    Project sax(nullptr);
    QVERIFY(loadSax(&sax, document));
    Project dom(nullptr);
    ProjectReader reader;
    QVERIFY(reader.readProjectText(&dom, document, true));
    for (const Project* project : {&sax, &dom}) {
        const GState* state = project->machines.at(0)->states.at(0);
        QCOMPARE(state->outgoing.size(), 1);
        const IOInfo* input = state->outgoing.at(0)->info->input;
        QCOMPARE(input->text(), text);
        QCOMPARE(input->invert, invert);
        QCOMPARE(input->isAny(), any);
        QCOMPARE(input->isDefault(), isDefault);
    }
}

void TestXmlHandler::olderVocabulary()
{
    Project project(nullptr);
    QVERIFY(loadSax(&project, saxData(QStringLiteral("older_04.zarn"))));
    QCOMPARE(project.machines.size(), 3);

    const Machine* lamp = project.machines.at(0);
    QCOMPARE(lamp->nummooreout, 3);
    QCOMPARE(lamp->mooreOutputNames, QStringList({"r", "g", "b"}));
    const GState* off = stateNamed(lamp, QStringLiteral("off"));
    QVERIFY(off);
    QCOMPARE(valueText(off->mooreOutputs), QStringLiteral("000"));
    QVERIFY(off->finalstate);
    QCOMPARE(off->brush.style(), Qt::SolidPattern);
    QCOMPARE(off->brush.color(), QColor(255, 0, 0));
    const GState* red = stateNamed(lamp, QStringLiteral("red"));
    QCOMPARE(valueText(red->mooreOutputs), QStringLiteral("101"));
    QVERIFY(!red->finalstate);
    // Attributes are taken in document order: the later one wins.
    QCOMPARE(valueText(stateNamed(lamp, QStringLiteral("pattern after code"))->mooreOutputs),
             QStringLiteral("011"));
    QCOMPARE(valueText(stateNamed(lamp, QStringLiteral("code after pattern"))->mooreOutputs),
             QStringLiteral("100"));
    QCOMPARE(off->outgoing.size(), 1);
    QVERIFY(off->outgoing.at(0)->end == red);

    QCOMPARE(project.machines.at(1)->nummooreout, 2);
    QCOMPARE(project.machines.at(2)->nummooreout, 3);
}

void TestXmlHandler::olderVocabularyOnlyInOlderDocuments()
{
    // The same older document claiming version 1.4: numbits is ignored and
    // codes are no patterns; moore_outputs on a machine of type 1 is ignored.
    QByteArray text = saxData(QStringLiteral("older_04.zarn"));
    text.replace("version=\"0.4\"", "version=\"1.4\"");
    Project project(nullptr);
    QVERIFY(loadSax(&project, text));
    const Machine* lamp = project.machines.at(0);
    QCOMPARE(lamp->nummooreout, 0);
    QCOMPARE(lamp->mooreOutputNames, QStringList());
    QCOMPARE(valueText(stateNamed(lamp, QStringLiteral("red"))->mooreOutputs), QStringLiteral("-"));
    QCOMPARE(valueText(stateNamed(lamp, QStringLiteral("pattern after code"))->mooreOutputs),
             QStringLiteral("-"));
    QVERIFY(stateNamed(lamp, QStringLiteral("off"))->finalstate);
    QCOMPARE(project.machines.at(1)->nummooreout, 2);
    QCOMPARE(project.machines.at(2)->nummooreout, 2);

    // A document without version is read as 1.4.
    Project newer(nullptr);
    QVERIFY(loadSax(&newer, saxData(QStringLiteral("older_14.zarn"))));
    QCOMPARE(newer.machines.size(), 2);
    const Machine* typeOne = newer.machines.at(0);
    QCOMPARE(typeOne->nummooreout, 0);
    QCOMPARE(valueText(typeOne->states.at(0)->mooreOutputs), QStringLiteral("-"));
    QVERIFY(typeOne->states.at(0)->finalstate);
    const Machine* typeZero = newer.machines.at(1);
    QCOMPARE(typeZero->nummooreout, 2);
    const GState* s = typeZero->states.at(0);
    QCOMPARE(valueText(s->mooreOutputs), QStringLiteral("10"));
    QCOMPARE(s->brush.color(), QColor(0, 255, 0));
    QVERIFY(!s->finalstate);
    QCOMPARE(valueText(typeZero->states.at(1)->mooreOutputs), QStringLiteral("-"));
    QCOMPARE(s->outgoing.size(), 1);
    QVERIFY(s->outgoing.at(0)->info);
}

void TestXmlHandler::namesListsAndFunctions()
{
    Project project(nullptr);
    QVERIFY(loadSax(&project, saxData(QStringLiteral("decisions.task"))));
    const Machine* task = project.machines.at(0);
    QCOMPARE(task->numin, 4);
    QCOMPARE(task->inputNames, QStringList({"a", "b", "", "d"}));
    QCOMPARE(task->interface->providers.size(), 1);
    const Interface* f = task->interface->providers.at(0);
    QCOMPARE(f->parameterNames, QStringList({"x", " y"}));
    QCOMPARE(f->parameterTypes, QStringList({"int", "char*"}));

    // An empty list empties the names.
    Project empty(nullptr);
    QByteArray text = saxData(QStringLiteral("decisions.task"));
    text.replace("<inputnames>a,b,,d</inputnames>", "<inputnames></inputnames>");
    QVERIFY(loadSax(&empty, text));
    QCOMPARE(empty.machines.at(0)->inputNames, QStringList());
    // The event count follows the list the name setter made.
    QCOMPARE(empty.machines.at(0)->numin, 0);
}

// ---------------------------------------------------------------------------
// Pasting

void TestXmlHandler::pasteIntoTask()
{
    Project project(nullptr);
    Machine* task = newTarget(&project);
    const QByteArray before = taskText(&project, task);
    const QStringList beforeDump = dump(task);
    GState* a = task->states.at(0);
    Selection selection;
    setMessageHandler(&m_answers);
    m_answers.replies = {MessageOk, MessageCancel};
    QSignalSpy changedSpy(&project, &Project::signalChanged);

    XMLHandler handler(&project, &selection, false, false);
    QVERIFY2(handler.parse(saxData(QStringLiteral("paste_states.xml"))),
             qPrintable(handler.errorString()));

    // The limits: inputs raised on Ok, outputs kept on Cancel.
    QCOMPARE(m_answers.asked, QStringList({question("mealy inputs"), question("mealy outputs")}));
    QCOMPARE(task->numin, 2);
    QCOMPARE(task->numout, 0);

    // Codes 0 and 1 clashed: the pasted states get 3 and 4, and the pasted
    // transition runs between them.
    QCOMPARE(task->states.size(), 5);
    GState* p0 = stateNamed(task, QStringLiteral("p0"));
    GState* p1 = stateNamed(task, QStringLiteral("p1"));
    QVERIFY(p0 && p1);
    QCOMPARE(p0->code, 3);
    QCOMPARE(p1->code, 4);
    QCOMPARE(p0->entry_actions, QStringLiteral("on();"));
    QCOMPARE(p0->outgoing.size(), 1);
    QVERIFY(p0->outgoing.at(0)->end == p1);
    QCOMPARE(p0->outgoing.at(0)->info->inputText(), QStringLiteral("stop"));
    QCOMPARE(p1->incoming.size(), 1);
    // The transition without start state belongs to the placeholder.
    QCOMPARE(task->phantomState->outgoing.size(), 1);
    QVERIFY(task->phantomState->outgoing.at(0)->end == p0);

    // The task keeps its own properties, names, code and initial state.
    QCOMPARE(task->name, QStringLiteral("target"));
    QCOMPARE(task->arrowtype, 4);
    // Its names are kept; the raised count gets a filler name, as a reopen
    // would give it.
    QCOMPARE(task->inputNames, QStringList({"go", "i_0"}));
    QCOMPARE(task->block, QString());
    QCOMPARE(task->initialState, a);
    QVERIFY(task->initialTransition->end == a);
    QCOMPARE(project.type, QString());

    // The pasted objects are selected.
    QCOMPARE(selection.selectedStates(), QList<GState*>({p0, p1}));
    QCOMPARE(selection.selectedTransitions().size(), 2);
    QVERIFY(p0->selected && p1->selected);

    // One record; the paste is the edit.
    QCOMPARE(project.undoLog->records.size(), 1);
    QVERIFY(project.changed);
    QCOMPARE(changedSpy.count(), 1);

    project.undoLog->undo();
    QVERIFY(project.undoLog->records.isEmpty());
    QVERIFY(!project.changed);
    QCOMPARE(dump(task), beforeDump);
    QCOMPARE(taskText(&project, task), before);
}

void TestXmlHandler::pasteKeepsFreeCodesAndResolvesDuplicates()
{
    Project project(nullptr);
    Machine* task = newTarget(&project);
    setMessageHandler(&m_answers);
    // Code 7 is free and stays; the two states with code 5 clash with each
    // other, and "from" and "to" 5 then reach the second one. From 9 names no
    // state: the placeholder; no "to": no end state.
    const QByteArray text =
        payload("numin=\"0\" numout=\"0\"",
                "<state code=\"7\" xpos=\"1\" ypos=\"1\" radius=\"40\">seven</state>\n"
                "<state code=\"5\" xpos=\"2\" ypos=\"2\" radius=\"40\">five</state>\n"
                "<state code=\"5\" xpos=\"3\" ypos=\"3\" radius=\"40\">five again</state>\n"
                "<transition type=\"0\"><from>7</from><to>5</to></transition>\n"
                "<transition type=\"0\"><from>5</from><to>7</to></transition>\n"
                "<transition type=\"0\"><from>9</from></transition>");
    XMLHandler handler(&project, nullptr, false, false);
    QVERIFY2(handler.parse(text), qPrintable(handler.errorString()));
    QVERIFY(m_answers.asked.isEmpty());

    GState* seven = stateNamed(task, QStringLiteral("seven"));
    GState* five = stateNamed(task, QStringLiteral("five"));
    GState* again = stateNamed(task, QStringLiteral("five again"));
    QCOMPARE(seven->code, 7);
    QCOMPARE(five->code, 5);
    QCOMPARE(again->code, 3);
    QCOMPARE(seven->outgoing.size(), 1);
    QVERIFY(seven->outgoing.at(0)->end == again);
    QCOMPARE(again->outgoing.size(), 1);
    QVERIFY(again->outgoing.at(0)->end == seven);
    QVERIFY(five->outgoing.isEmpty() && five->incoming.isEmpty());
    QCOMPARE(task->phantomState->outgoing.size(), 1);
    QVERIFY(!task->phantomState->outgoing.at(0)->end);
    QCOMPARE(project.undoLog->records.size(), 1);
}

void TestXmlHandler::pasteLimitQuestions_data()
{
    QTest::addColumn<bool>("task");      // a zarntask element instead of zarn
    QTest::addColumn<bool>("createNew"); // load instead of paste
    QTest::addColumn<int>("machineInputs");
    QTest::addColumn<int>("documentInputs");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("inputs");

    QTest::newRow("paste fewer: no question, kept") << false << false << 5 << 2 << 0 << false << 5;
    QTest::newRow("paste more, Cancel: kept")
        << false << false << 1 << 2 << MessageCancel << true << 1;
    QTest::newRow("paste more, Ok: raised") << false << false << 1 << 2 << MessageOk << true << 2;
    QTest::newRow("paste same: no question") << false << false << 2 << 2 << 0 << false << 2;
    QTest::newRow("pasted task, Cancel: stays 0")
        << true << false << 5 << 3 << MessageCancel << true << 0;
    QTest::newRow("pasted task, Ok") << true << false << 5 << 3 << MessageOk << true << 3;
    QTest::newRow("load: no question, as read") << true << true << 5 << 2 << 0 << false << 2;
}

void TestXmlHandler::pasteLimitQuestions()
{
    QFETCH(bool, task);
    QFETCH(bool, createNew);
    QFETCH(int, machineInputs);
    QFETCH(int, documentInputs);
    QFETCH(int, reply);
    QFETCH(bool, asked);
    QFETCH(int, inputs);

    Project project(nullptr);
    Machine* target = newTarget(&project);
    target->setNumInputs(machineInputs);
    setMessageHandler(&m_answers);
    if (reply) {
        m_answers.replies = {reply};
    }
    const QByteArray tag = task ? "zarntask" : "zarn";
    const QByteArray text = "<corvane><" + tag + " numin=\"" + QByteArray::number(documentInputs) +
                            "\" numout=\"0\" nummooreout=\"0\"/></corvane>";
    XMLHandler handler(&project, nullptr, createNew, createNew);
    QVERIFY2(handler.parse(text), qPrintable(handler.errorString()));

    QCOMPARE(m_answers.asked, asked ? QStringList{question("mealy inputs")} : QStringList());
    Machine* result = task ? project.machines.last() : target;
    QVERIFY(task ? result != target : true);
    QCOMPARE(result->numin, inputs);
    QCOMPARE(project.undoLog->records.size(), createNew ? 0 : 1);
    if (!createNew) {
        project.undoLog->undo();
        QCOMPARE(result->numin, task ? 0 : machineInputs);
    }
}

void TestXmlHandler::limitQuestionsComeBeforeAnyChange()
{
    // While a question waits, nothing of the document is in the project:
    // neither the states of the element asked about nor those before it.
    class Watching : public AnsweringMessages
    {
    public:
        int confirm(const QString& text) override
        {
            seen << int(target->states.size()) << int(project->machines.size());
            return AnsweringMessages::confirm(text);
        }
        Project* project = nullptr;
        Machine* target = nullptr;
        QList<int> seen;
    };
    Project project(nullptr);
    Machine* target = newTarget(&project);
    target->setNumInputs(1);
    Watching watching;
    watching.project = &project;
    watching.target = target;
    setMessageHandler(&watching);
    const QByteArray state = "<state code=\"0\" radius=\"40\">s</state>";
    const QByteArray text = "<corvane><zarntask name=\"new\" numin=\"1\" numout=\"0\">" + state +
                            "</zarntask><zarn numin=\"0\" numout=\"2\">" + state +
                            "</zarn></corvane>";
    XMLHandler handler(&project, nullptr, false, false);
    QVERIFY2(handler.parse(text), qPrintable(handler.errorString()));
    setMessageHandler(nullptr);

    // The pasted task asks about its inputs; the zarn element then goes into
    // that task, now current, and asks about its outputs.
    QCOMPARE(watching.asked, QStringList({question("mealy inputs"), question("mealy outputs")}));
    QCOMPARE(watching.seen, QList<int>({3, 1, 3, 1}));
    QCOMPARE(project.machines.size(), 2);
    QCOMPARE(project.machines.last()->states.size(), 2);
    QCOMPARE(project.machines.last()->numout, 2);
    QCOMPARE(target->states.size(), 3);
}

void TestXmlHandler::pasteInitialState()
{
    const QByteArray text =
        payload("numin=\"0\" numout=\"0\" initialstate=\"1\"",
                "<itransition xpos=\"300\" ypos=\"400\" endx=\"340\" endy=\"400\"/>\n"
                "<state code=\"0\" xpos=\"100\" ypos=\"100\" radius=\"40\">zero</state>\n"
                "<state code=\"1\" xpos=\"400\" ypos=\"400\" radius=\"40\">one</state>");

    // A task that has an initial state keeps it; the pasted arrow goes.
    {
        Project project(nullptr);
        Machine* task = newTarget(&project);
        GState* a = task->initialState;
        GITransition* arrow = task->initialTransition;
        XMLHandler handler(&project, nullptr, false, false);
        QVERIFY(handler.parse(text));
        QCOMPARE(task->initialState, a);
        QCOMPARE(task->initialTransition, arrow);
    }
    // An empty task takes the pasted initial state and arrow; undo takes
    // both away again.
    {
        Project project(nullptr);
        Machine* task =
            fixture::newTask(&project, QStringLiteral("empty"), QString(), QString(), 0);
        const QByteArray before = taskText(&project, task);
        XMLHandler handler(&project, nullptr, false, false);
        QVERIFY(handler.parse(text));
        GState* one = stateNamed(task, QStringLiteral("one"));
        QCOMPARE(task->initialState, one);
        QVERIFY(task->initialTransition);
        QVERIFY(task->initialTransition->end == one);
        // Moved as a whole onto the state's border.
        QCOMPARE(task->initialTransition->xpos, 320.0);
        QCOMPARE(task->initialTransition->endx, 360.0);
        project.undoLog->undo();
        QVERIFY(!task->initialState);
        QVERIFY(!task->initialTransition);
        QCOMPARE(taskText(&project, task), before);
    }
}

void TestXmlHandler::pastedTaskIsRecorded()
{
    // A zarntask element in a paste still becomes a new task of the project,
    // with the document's properties, and its states are recorded.
    Project project(nullptr);
    Machine* target = newTarget(&project);
    Selection selection;
    setMessageHandler(&m_answers);
    QByteArray text = saxData(QStringLiteral("decisions.task"));
    XMLHandler handler(&project, &selection, false, false);
    QVERIFY2(handler.parse(text), qPrintable(handler.errorString()));
    QCOMPARE(project.machines.size(), 2);
    Machine* pasted = project.machines.last();
    QVERIFY(pasted != target);
    QCOMPARE(project.currentMachine, pasted);
    QCOMPARE(pasted->name, QStringLiteral("Ωmega"));
    QCOMPARE(pasted->states.size(), 4);
    QCOMPARE(m_answers.asked, QStringList{question("mealy inputs")});
    QCOMPARE(selection.selectedStates().size(), 4);
    QCOMPARE(project.undoLog->records.size(), 1);
    project.undoLog->undo();
    QVERIFY(pasted->states.isEmpty());
    QVERIFY(pasted->phantomState->outgoing.isEmpty());
    QCOMPARE(pasted->numin, 0);
    QCOMPARE(target->states.size(), 3);
    // Everything the paste added goes, the task too: an empty task left
    // behind would be saved and paired with the next imported box.
    QCOMPARE(project.machines, QList<Machine*>{target});
    QVERIFY(project.currentMachine != pasted);
}

void TestXmlHandler::pasteBeyondTaskLimitIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    const QByteArray state = "<state radius=\"1\">s</state>";
    auto zarn = [&state](int states) {
        return "<zarn numin=\"0\" numout=\"0\">" + state.repeated(states) + "</zarn>";
    };
    auto task = [&state](int states) {
        return "<zarntask numin=\"0\" numout=\"0\">" + state.repeated(states) + "</zarntask>";
    };
    // The target task has 3 states.
    QTest::newRow("up to 256") << "<corvane>" + zarn(253) + "</corvane>" << true;
    QTest::newRow("257") << "<corvane>" + zarn(254) + "</corvane>" << false;
    QTest::newRow("two elements, 257")
        << "<corvane>" + zarn(200) + zarn(54) + "</corvane>" << false;
    // A pasted task becomes current: the "zarn" element after it goes there.
    QTest::newRow("into a pasted task, 256")
        << "<corvane>" + task(6) + zarn(250) + "</corvane>" << true;
    QTest::newRow("into a pasted task, 257")
        << "<corvane>" + task(7) + zarn(250) + "</corvane>" << false;
}

void TestXmlHandler::pasteBeyondTaskLimitIsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    Project project(nullptr);
    Machine* target = newTarget(&project);
    const QByteArray before = taskText(&project, target);
    XMLHandler handler(&project, nullptr, false, false);
    QCOMPARE(handler.parse(text), accepted);
    if (!accepted) {
        QCOMPARE(taskText(&project, target), before);
        QCOMPARE(project.machines.size(), 1);
        QVERIFY(project.undoLog->records.isEmpty());
        return;
    }
    for (const Machine* m : project.machines) {
        QVERIFY(m->liveStateCount() <= 256);
    }
    QCOMPARE(project.currentMachine->liveStateCount(), 256);
}

void TestXmlHandler::elementsAfterAMachineElement()
{
    const QByteArray late = "<state code=\"0\" radius=\"40\">late</state>";
    // Loading: what follows a machine element goes into that machine, also
    // in the next document read by the same handler.
    {
        Project project(nullptr);
        XMLHandler handler(&project, nullptr, true, true);
        QVERIFY(handler.parse("<corvane><zarntask numin=\"0\"/>" + late + "</corvane>"));
        QCOMPARE(project.machines.size(), 1);
        const Machine* task = project.machines.at(0);
        QCOMPARE(task->states.size(), 1);
        QCOMPARE(task->states.at(0)->name, QStringLiteral("late"));
        QVERIFY(handler.parse("<corvane>" + late.repeated(255) + "</corvane>"));
        QCOMPARE(task->states.size(), 256);
        // The task is full: one more refuses the document.
        QVERIFY(!handler.parse("<corvane>" + late + "</corvane>"));
        QCOMPARE(task->states.size(), 256);
    }
    // Pasting: nothing outside the machine element, which its record would
    // not cover.
    {
        Project project(nullptr);
        Machine* target = newTarget(&project);
        const QByteArray before = taskText(&project, target);
        XMLHandler handler(&project, nullptr, false, false);
        QVERIFY(handler.parse("<corvane><zarn numin=\"0\" numout=\"0\">" + late + "</zarn>" + late +
                              "<itransition/></corvane>"));
        QCOMPARE(target->states.size(), 4);
        QCOMPARE(project.undoLog->records.size(), 1);
        project.undoLog->undo();
        QCOMPARE(taskText(&project, target), before);
    }
}

// ---------------------------------------------------------------------------
// Decisions

void TestXmlHandler::statesWithoutCodeJoinTheMachine()
{
    // Every state joins its machine, those without a code with the first free
    // one; the clashing code 0 is renumbered each time.
    Project project(nullptr);
    QVERIFY(loadSax(&project, saxData(QStringLiteral("decisions.task"))));
    const Machine* task = project.machines.at(0);
    QCOMPARE(task->states.size(), 4);
    QStringList codes;
    for (const GState* s : task->states) {
        codes << QStringLiteral("%1=%2").arg(s->name).arg(s->code);
    }
    QCOMPARE(codes, QStringList({"no code=0", "zero=1", "zero again=2", "late=3"}));
    QCOMPARE(task->initialState, task->states.at(0));
}

void TestXmlHandler::everyTransitionGetsACondition()
{
    Project project(nullptr);
    QVERIFY(loadSax(&project, saxData(QStringLiteral("decisions.task"))));
    const Machine* task = project.machines.at(0);
    GState* zero = stateNamed(task, QStringLiteral("zero"));
    GState* again = stateNamed(task, QStringLiteral("zero again"));

    // No type: a self-loop on the state the map gives for 0.
    QCOMPARE(again->outgoing.size(), 2);
    const GTransition* untyped = again->outgoing.at(0);
    QVERIFY(untyped->info);
    QCOMPARE(untyped->info->type, 0);
    QVERIFY(untyped->end == again);
    QCOMPARE(untyped->info->inputText(), QStringLiteral("a"));
    QVERIFY(!untyped->straight);
    // Type 2 keeps its kind; "to" 1 is no clashed code, so it is the state
    // with code 1; straight="2" sets the flag.
    const GTransition* two = again->outgoing.at(1);
    QVERIFY(two->info);
    QCOMPARE(two->info->type, 2);
    QVERIFY(two->end == zero);
    QVERIFY(two->straight);
    // Type 1 from a code no state has: the placeholder.
    QCOMPARE(task->phantomState->outgoing.size(), 1);
    const GTransition* one = task->phantomState->outgoing.at(0);
    QVERIFY(one->info);
    QCOMPARE(one->info->type, 1);
    QCOMPARE(one->info->inputText(), QStringLiteral("b"));
    QCOMPARE(one->info->outputText(), QString());
    QVERIFY(!one->straight);
}

void TestXmlHandler::textsAreKeptWhole()
{
    Project project(nullptr);
    QVERIFY(loadSax(&project, saxData(QStringLiteral("decisions.task"))));
    const Machine* task = project.machines.at(0);
    QCOMPARE(task->name, QStringLiteral("Ωmega"));
    QCOMPARE(task->interface->timer.code, QStringLiteral("/* Größe 日本 */"));
    QCOMPARE(task->block, QStringLiteral("static const char* s = \"ü Ω\";"));
    const Interface* f = task->interface->providers.at(0);
    QCOMPARE(f->funName, QStringLiteral("sendΩ"));
    QCOMPARE(f->code, QStringLiteral("void sendΩ(int x, char* y) {}"));
    QCOMPARE(stateNamed(task, QStringLiteral("late"))->entry_actions,
             QStringLiteral("puts(\"日本語\");\n\tx = 1;"));
}

void TestXmlHandler::refusedDocumentsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("domRefuses"); // the DOM reader refuses it as well

    const QByteArray paste = saxData(QStringLiteral("paste_states.xml"));
    auto changed = [&paste](const QByteArray& from, const QByteArray& to) {
        QByteArray text = paste;
        return text.replace(from, to);
    };
    QTest::newRow("truncated payload") << paste.left(paste.indexOf("<transition")) << true;
    QTest::newRow("truncated file") << fixture::readData(QStringLiteral("truncated.zarn")) << true;
    QTest::newRow("wrong root") << fixture::readData(QStringLiteral("wrong_root.xml")) << true;
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 binary") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("mismatched tag") << changed("</outputs>", "</output>") << true;
    QTest::newRow("33 events") << changed("numin=\"2\"", "numin=\"33\"") << true;
    QTest::newRow("negative outputs") << changed("numout=\"1\"", "numout=\"-1\"") << true;
    QTest::newRow("1025 moore outputs")
        << changed("nummooreout=\"0\"", "nummooreout=\"1025\"") << true;
    QTest::newRow("33 event names")
        << changed("stop,go", QByteArray("e,").repeated(32) + "e") << true;
    QTest::newRow("1025 output names") << changed(">led<", ">q[1024..0]<") << true;
    QTest::newRow("code 65536") << changed("code=\"1\"", "code=\"65536\"") << true;
    QTest::newRow("negative code") << changed("code=\"1\"", "code=\"-1\"") << true;
    QTest::newRow("to 70000") << changed("<to>1</to>", "<to>70000</to>") << true;
    QTest::newRow("initial state 99999")
        << changed("initialstate=\"1\"", "initialstate=\"99999\"") << true;
    QTest::newRow("real 1e10") << changed("endx=\"460\"", "endx=\"1e10\"") << true;
    QTest::newRow("infinite") << changed("endx=\"460\"", "endx=\"inf\"") << true;
    QTest::newRow("not a number") << changed("c1x=\"446\"", "c1x=\"nan\"") << true;
    QTest::newRow("huge state position") << changed("xpos=\"500\"", "xpos=\"-2e9\"") << true;
    QTest::newRow("huge radius") << changed("radius=\"40\"", "radius=\"2000000000\"") << true;
    QTest::newRow("huge arrow") << changed("endx=\"340\"", "endx=\"1e300\"") << true;
    QTest::newRow("257 states in a task")
        << "<corvane><zarntask numin=\"0\">" +
               QByteArray("<state radius=\"1\">s</state>").repeated(257) + "</zarntask></corvane>"
        << true;
    // Only this reader: numbits is a count in older documents.
    QTest::newRow("older numbits 1025") << changed("version=\"1.4\"", "version=\"0.4\"")
                                               .replace("numbits=\"1\"", "numbits=\"1025\"")
                                        << false;
    QTest::newRow("version not finite") << changed("version=\"1.4\"", "version=\"nan\"") << false;
    QTest::newRow("machine inside a machine")
        << changed("<block ", "<zarntask name=\"inner\"/><block ") << false;
}

void TestXmlHandler::refusedDocumentsChangeNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, domRefuses);
    setMessageHandler(&m_answers);

    // Pasted into a task: nothing changes, nothing is asked or recorded.
    Project project(nullptr);
    Machine* task = newTarget(&project);
    const QStringList before = dump(&project);
    Selection selection;
    XMLHandler paste(&project, &selection, false, false);
    QVERIFY(!paste.parse(text));
    QVERIFY(!paste.errorString().isEmpty());
    QCOMPARE(dump(&project), before);
    QCOMPARE(project.currentMachine, task);
    QVERIFY(project.undoLog->records.isEmpty());
    QVERIFY(!project.changed);
    QVERIFY(selection.selectedStates().isEmpty());
    QVERIFY(m_answers.asked.isEmpty());

    // Loaded: the project stays empty.
    Project loaded(nullptr);
    XMLHandler load(&loaded, nullptr, true, true);
    QVERIFY(!load.parse(text));
    QVERIFY(loaded.machines.isEmpty());
    QVERIFY(!loaded.zarnMachine);
    QCOMPARE(loaded.type, QString());

    if (domRefuses) {
        Project dom(nullptr);
        ProjectReader reader;
        QVERIFY(!reader.readProjectText(&dom, text, true));
    }
}

void TestXmlHandler::hostileShapesAreRefused_data()
{
    // Under a megabyte each; the parsers' time grows with the square of the
    // nesting depth or of the attributes of one element, so unchecked these
    // held either reader for many seconds, minutes at a few megabytes.
    QTest::addColumn<QByteArray>("text");
    QByteArray attributes;
    for (int i = 0; i < 60000; ++i) {
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    }
    QByteArray defaults;
    for (int i = 0; i < 20000; ++i) {
        defaults += " a" + QByteArray::number(i) + " CDATA \"1\"";
    }
    QTest::newRow("deep nesting") << "<corvane><zarntask><state>" +
                                         QByteArray("<a>").repeated(100000) +
                                         QByteArray("</a>").repeated(100000) +
                                         "</state></zarntask></corvane>";
    QTest::newRow("many attributes") << "<corvane><zarntask" + attributes + "/></corvane>";
    QTest::newRow("declared attribute defaults")
        << "<!DOCTYPE corvane [<!ATTLIST state" + defaults + ">]><corvane><zarntask>" +
               QByteArray("<state/>").repeated(200) + "</zarntask></corvane>";
    const QString utf16 = QStringLiteral("<corvane><zarntask") + QString::fromLatin1(attributes) +
                          QStringLiteral("/></corvane>");
    QTest::newRow("many attributes in UTF-16")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
}

void TestXmlHandler::hostileShapesAreRefused()
{
    QFETCH(QByteArray, text);
    Project sax(nullptr);
    XMLHandler handler(&sax, nullptr, true, true);
    QVERIFY(!handler.parse(text));
    QVERIFY(handler.errorString().startsWith(QStringLiteral("line ")));
    QVERIFY(sax.machines.isEmpty());
    Project dom(nullptr);
    ProjectReader reader;
    QVERIFY(!reader.readProjectText(&dom, text, true));
    QVERIFY(dom.machines.isEmpty());
}

void TestXmlHandler::fuzzSmoke()
{
    // Mutated documents, read as new machines and pasted into a task; none
    // may crash or hang. A refused paste changes nothing; an accepted one,
    // undone record by record, leaves the task as it was.
    QByteArrayList seeds;
    for (const QString& folder : {QStringLiteral("xml"), QStringLiteral("sax")}) {
        const QDir data(QStringLiteral(CORVANE_TEST_DATA "/") + folder);
        for (const QString& name : data.entryList(QDir::Files, QDir::Name)) {
            QFile file(data.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            seeds.append(file.readAll());
        }
    }
    std::unique_ptr<Project> built(fixture::buildProject());
    seeds.append(ProjectWriter::projectFileText(built.get()));
    for (GState* s : built->zarnMachine->states) {
        s->selected = true;
    }
    seeds.append(ProjectWriter::copyText(built.get()));

    const QByteArrayList tokens{
        "<state code=\"1\" xpos=\"5\" ypos=\"5\" radius=\"40\">s</state>",
        "<state>x</state>",
        "<transition><from>0</from><to>0</to><inputs any=\"1\">e</inputs></transition>",
        "<transition type=\"3\"><to>1</to></transition>",
        "<itransition xpos=\"1\" ypos=\"1\" endx=\"2\" endy=\"2\"/>",
        "<zarn>",
        "</zarn>",
        "<zarntask name=\"f\">",
        "</zarntask>",
        "<inputnames>a,,b</inputnames>",
        "<outputnames>q[1023..0]</outputnames>",
        "<provider funName=\"p\" parametername=\",,\"/>",
        "<block block=\"&amp;&#10;\"/>",
        " numin=\"32\"",
        " numbits=\"7\"",
        " initialstate=\"1\"",
        " code=\"0\"",
        " moore_outputs=\"1x\"",
        " xpos=\"nan\"",
        "&#x1F600;",
        "<![CDATA[<x>]]>",
        "\xC3\xA4",
        "\xFF",
    };
    const QByteArrayList numbers{"0", "1",   "-1", "65535", "65536", "2147483648", "1e9",
                                 "",  "nan", "32", "33",    "1024",  "0.4",        "0.41"};

    QRandomGenerator random(0x5A7u);
    auto mutate = [&](QByteArray text) {
        const int steps = 1 + random.bounded(4);
        for (int step = 0; step < steps && !text.isEmpty(); ++step) {
            const int at = random.bounded(int(text.size()));
            const int kind = random.bounded(100);
            if (kind < 35) {
                const int quote = int(text.indexOf("=\"", at));
                const int end = quote < 0 ? -1 : int(text.indexOf('"', quote + 2));
                if (end > quote) {
                    text.replace(quote + 2, end - quote - 2,
                                 numbers.at(random.bounded(int(numbers.size()))));
                }
            } else if (kind < 75) {
                const QByteArray& token = tokens.at(random.bounded(int(tokens.size())));
                const int open = int(text.indexOf('<', at));
                const int close = open < 0 ? -1 : int(text.indexOf('>', open));
                if (close >= 0) {
                    const int self = text.at(close - 1) == '/' ? close - 1 : close;
                    text.insert(token.startsWith(' ') ? self : close + 1, token);
                }
            } else if (kind < 85) {
                text[at] = char(random.bounded(256));
            } else if (kind < 92) {
                text.remove(at, random.bounded(1, 64));
            } else if (kind < 97) {
                text.insert(at, text.mid(at, random.bounded(1, 256)));
            } else {
                text.truncate(at);
            }
        }
        return text;
    };

    setMessageHandler(&m_answers);
    QElapsedTimer clock;
    clock.start();
    const int iterations = 3000;
    const qint64 budgetMs = 60000;
    int done = 0;
    int loaded = 0;
    int pasted = 0;
    for (; done < iterations && clock.elapsed() < budgetMs; ++done) {
        const QByteArray text = mutate(seeds.at(random.bounded(int(seeds.size()))));
        m_answers.asked.clear();
        {
            Project project(nullptr);
            XMLHandler handler(&project, nullptr, true, true);
            if (handler.parse(text)) {
                ++loaded;
                QVERIFY(!ProjectWriter::projectFileText(&project).isEmpty());
            }
        }
        Project project(nullptr);
        Machine* task = done % 3 == 0 ? fixture::newTask(&project, QStringLiteral("empty"),
                                                         QString(), QString(), 0)
                                      : newTarget(&project);
        const QByteArray before = taskText(&project, task);
        Selection selection;
        m_answers.replies = {done % 2 ? MessageOk : MessageCancel, MessageOk, MessageCancel};
        XMLHandler handler(&project, &selection, false, false);
        if (!handler.parse(text)) {
            QVERIFY(project.undoLog->records.isEmpty());
            QCOMPARE(taskText(&project, task), before);
            continue;
        }
        ++pasted;
        QVERIFY(!ProjectWriter::projectFileText(&project).isEmpty());
        int bound = 1000;
        while (!project.undoLog->records.isEmpty() && --bound > 0) {
            project.undoLog->undo();
        }
        QVERIFY(!project.changed);
        const QByteArray after = taskText(&project, task);
        if (after != before) {
            qWarning().noquote() << "iteration" << done << "input:\n" << text;
        }
        QCOMPARE(after, before);
    }
    qInfo() << done << "documents," << loaded << "loaded," << pasted << "pasted," << clock.elapsed()
            << "ms";
    QVERIFY(done >= 500);
    QVERIFY(loaded > done / 10);
    QVERIFY(pasted > done / 10);
}

QTEST_MAIN(TestXmlHandler)
#include "tst_xmlhandler.moc"
