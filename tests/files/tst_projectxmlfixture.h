/*
 * Provides helpers that load files from the test data folder and build projects in memory for the
 * project-file tests. buildProject creates a connection machine with three boxes and two
 * connections between them, then three tasks named like those boxes, and fills their fields with
 * the values the reader tests read back. buildEveryAttributeProject starts from that project and
 * changes more fields on the first two tasks and on the first two states of the first task, so it
 * depends on the order in which buildProject adds machines and states. Transitions come from
 * connect, which lays each one out from the positions of its two states. Tasks come from newTask,
 * which derives the event count from a comma-separated list. Both builders return a new project on
 * the heap.
 */
#pragma once

// A project built in memory for the project-file tests: several tasks with
// their boxes and connections, a driver, code with tabs, line breaks and
// text outside Latin-1, awkward reals, italic and bold fonts, straight and
// curved transitions, a self-loop, a transition without start state and a
// task without states.

#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QFile>
#include <QFont>
#include <QPen>
#include <QString>

namespace fixture {

// Joins the test data directory, which the build passes in as CORVANE_TEST_DATA, with its xml
// subfolder and the given name, so "minimal.zarn" becomes <data>/xml/minimal.zarn.
inline QString dataPath(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA "/xml/") + name;
}

inline QByteArray readData(const QString& name)
{
    QFile file(dataPath(name));
    // A file that cannot be opened gives an empty array rather than a failure, so a missing data
    // folder shows up only when a caller checks the text with contains or isEmpty.
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

// Gives Helvetica at the given point size with a sans-serif hint; bold selects QFont::Bold and
// otherwise QFont::Normal, the two weights the reader tests compare against after a round trip.
inline QFont font(bool bold, bool italic, int size)
{
    QFont f(QStringLiteral("Helvetica"), size);
    f.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(italic);
    return f;
}

// A new transition between two states of one machine, attached without undo.
inline GTransition* connect(Project* project, GState* from, GState* to, const QString& input,
                            const QString& output, bool straight, int type = 0)
{
    // The input and output text each go into their own info object, and both are combined into the
    // TransitionInfoBin that the new transition carries.
    IOInfoBin in(1, input, 0);
    IOInfoBin out(2, output, 0);
    auto* info = new TransitionInfoBin(&in, &out);
    info->type = type;
    // With a target, the end point is the left edge of the target circle at its centre height; for
    // example, a target at (300, 120.5) with radius 50 ends at (250, 120.5). With no target, the
    // end lies 150 to the right of the start state and 10 below it.
    const double ex = to ? to->xpos - to->radius : from->xpos + 150.0;
    const double ey = to ? to->ypos : from->ypos + 10.0;
    // Starts on the right edge of the source circle. A straight transition gets (0, 0) control
    // points and no description. A curved one gets control points at fixed fractional offsets from
    // its ends and the description "curved<tab>one". For uart drv at (200, 320) back to blinky at
    // (100, 120.5), both of radius 50, this gives a start of (250, 320), an end of (50, 120.5), c1
    // at (260.5, 249.75) and c2 at (19.875, 164.5).
    from->addTransition(project, to, info, from->xpos + from->radius, from->ypos, ex, ey,
                        straight ? 0.0 : from->xpos + 60.5, straight ? 0.0 : from->ypos - 70.25,
                        straight ? 0.0 : ex - 30.125, straight ? 0.0 : ey + 44.0,
                        straight ? QString() : QStringLiteral("curved\tone"), straight, false);
    // Returns the last entry of the source state's outgoing list, taking it to be the transition
    // that addTransition just attached.
    return from->outgoing.last();
}

// Builds an Interface on the heap from a name, a return type, parallel lists of parameter names
// and types, and its code text. The caller appends it to a task's providers or users list.
inline Interface* function(const QString& name, const QString& type, const QStringList& names,
                           const QStringList& types, const QString& code)
{
    auto* f = new Interface();
    f->funName = name;
    f->funType = type;
    f->parameterNames = names;
    f->parameterTypes = types;
    f->code = code;
    return f;
}

inline Machine* newTask(Project* project, const QString& name, const QString& events,
                        const QString& outputs, int numout)
{
    // An empty event list gives 0 events; otherwise the count is the number of commas plus one, so
    // "evtGo,e[1],e[0]" gives 3.
    const int numin = events.isEmpty() ? 0 : int(events.count(QLatin1Char(',')) + 1);
    // Every task gets version 1.0, the author "me", the description "task " followed by its name,
    // and normal 8-point fonts for both states and transitions. Callers then override some of
    // these fields.
    return project->newMachine(name, QStringLiteral("1.0"), QStringLiteral("me"),
                               QStringLiteral("task ") + name, 0, 0, QString(), numin, events,
                               numout, outputs, font(false, false, 8), font(false, false, 8), 4,
                               true);
}

// Adds a box of radius 50 with a black pen and no description or actions. The driver flag goes
// into the argument that the round-trip test reads back as finalstate.
inline GState* node(Machine* zarn, const QString& name, int code, double x, double y,
                    bool driver = false)
{
    return zarn->newState(name, QString(), code, nullptr, x, y, 50, 1.0, QPen(Qt::black), driver,
                          false, QString(), QString());
}

// The caller deletes the project.
inline Project* buildProject()
{
    // The project gets no parent, so only the caller's delete frees it.
    auto* project = new Project(nullptr);
    project->type = QStringLiteral("stm32");
    project->board = QStringLiteral("ststm32;nucleo_f401re");
    project->framework = QStringLiteral("STM32F4");
    project->projectsetting = QStringLiteral("upload_protocol=stlink,monitor_speed=115200");
    // The include setting holds quotes, angle brackets and an ampersand, so the writer has to
    // escape all three and the reader has to restore them.
    project->includesetting = QStringLiteral("Inc;Drivers/\"quoted\" <dir> & more");
    project->debug = true;

    // Creates the connection machine. Each box added to it below carries the same name as one of
    // the three tasks created later.
    Machine* zarn = project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"),
                                            QStringLiteral("corvane"), QString(), 0, 0, QString(),
                                            0, QString(), 0, QString(), font(false, false, 8),
                                            font(false, false, 8), 4, false);
    // Mixes tabs, text outside Latin-1 and a CRLF line ending, so both the escaping and the
    // line-break handling of the block text are exercised.
    zarn->block = QStringLiteral("typedef struct {\n\tint a;\t/* Größe */\n} pair_t;\r\n");

    // Nodes first, codes deliberately not contiguous: a save renumbers them.
    GState* nBlink = node(zarn, QStringLiteral("blinky"), 4, 100.0, 120.5);
    // This box has no connection at all, and the task of the same name has no states either.
    GState* nEmpty = node(zarn, QStringLiteral("empty"), 7, 300.0, 120.5);
    // A driver box, which also turns on variable tracing; the reader test expects both flags back
    // on the third box.
    GState* nUart = node(zarn, QStringLiteral("uart drv"), 9, 200.0, 320.0, true);
    nUart->vartrace = true;
    nBlink->high = true;

    // A straight connection whose description contains a character outside Latin-1; the reader
    // test compares that description, its input and output text, and its end box.
    GTransition* link =
        connect(project, nBlink, nUart, QStringLiteral("sloSend"), QStringLiteral("sigSend"), true);
    link->description = QStringLiteral("blinky → uart");
    // The reverse connection is curved, so the connection machine holds one transition of each
    // form.
    connect(project, nUart, nBlink, QStringLiteral("sloRx"), QStringLiteral("sigRx"), false);

    // Task 0: states, events, outputs, code.
    Machine* blink = newTask(project, QStringLiteral("blinky"), QStringLiteral("evtGo,e[1],e[0]"),
                             QStringLiteral("led[3..0]"), 4);
    // A bold italic 10-point state font and a normal italic 7-point transition font; the reader
    // test checks that weight and italic both survive being written and read.
    blink->stateFont = font(true, true, 10);
    blink->transFont = font(false, true, 7);
    blink->initOrder = QStringLiteral("2");
    blink->block = QStringLiteral("static int count;\n\tstatic const char* s = \"Ωmega ü\";\n");
    blink->setting = QStringLiteral("period=10");
    blink->path = QStringLiteral("/tmp/blinky");
    blink->command = QStringLiteral("make <all> && echo \"done\"");
    blink->table = QStringLiteral("a\tb\nc\td");
    blink->dirty = true;
    blink->interface->timer.code = QStringLiteral("void timer0(void)\n{\n\tcount++;\n}\n");
    blink->interface->providers.append(function(
        QStringLiteral("sloSend"), QStringLiteral("void"),
        {QStringLiteral("c"), QStringLiteral("n")}, {QStringLiteral("char"), QStringLiteral("int")},
        QStringLiteral("void sloSend(char c, int n)\n{\n}\n")));
    blink->interface->users.append(function(QStringLiteral("sigRx"), QStringLiteral("int"), {}, {},
                                            QStringLiteral("int sigRx(void);")));

    // The position (0.1, 1e-7) tests that small and non-terminating reals are written exactly. The
    // description has a line break, and the entry actions hold a tab, quotes and CJK text.
    GState* idle = blink->newState(QStringLiteral("idle"), QStringLiteral("waits\nfor go"), 3,
                                   nullptr, 0.1, 1e-7, 40, 1.0, QPen(QColor(255, 0, 0)), false,
                                   false, QStringLiteral("\tled = 0;\n\tputs(\"日本語\");\n"),
                                   QStringLiteral("exit();"));
    // The x position of 123456.789 tests a long real, the pen is coloured and 3 wide, and the exit
    // action holds <, >, && and quotes, all of which must be escaped.
    GState* run = blink->newState(QStringLiteral("running ä"), QString(), 5, nullptr, 123456.789,
                                  250.0, 35, 1.0, QPen(QColor(0, 128, 255), 3), false, false,
                                  QString(), QStringLiteral("a < b && c > \"d\""));
    // Created with code 6 and deleted at once, so the read-back codes 0, 1, 2 on idle, running and
    // done show that a deleted state leaves neither a gap nor a trace.
    GState* gone = blink->newState(QStringLiteral("gone"), QString(), 6, nullptr, 400.0, 400.0, 40,
                                   1.0, QPen(Qt::black), false, false, QString(), QString());
    // The flag in the driver position is true here, so the reader test expects done to come back
    // as a final state.
    GState* done = blink->newState(QStringLiteral("done"), QString(), 9, nullptr, 100.0, 100.0, 40,
                                   1.0, QPen(Qt::black), true, false, QString(), QString());
    blink->deleteState(gone);
    connect(project, idle, run, QStringLiteral("evtGo"), QString(), true);
    // The reader test indexes running's outgoing transitions in this order: curved back to idle,
    // type 2 to done, then the self-loop.
    connect(project, run, idle, QStringLiteral("e[1]"), QString(), false);
    connect(project, run, done, QStringLiteral("e[0]"), QString(), true, 2);
    GTransition* loop = connect(project, run, run, QStringLiteral("evtGo"), QString(), true);
    // The self-loop is straightened before saving, yet the reader test expects it back as not
    // straight.
    loop->straighten();
    // A transition without start state.
    IOInfoBin in(1, QStringLiteral("evtGo"), 0);
    IOInfoBin out(2, QString(), 0);
    // Starts at the machine's phantom state, so this transition has no real start state yet still
    // ends at done. It is the fifth transition counted for this task.
    auto* loose = new GTransition(blink->phantomState, done, new TransitionInfoBin(&in, &out), 10.0,
                                  20.0, 60.0, 100.0, QString(), true);
    // The transition is attached from the phantom state's side, so it is listed among that state's
    // outgoing transitions.
    blink->phantomState->attachTransition(project, loose, false);

    // Task 1: no states at all.
    Machine* empty = newTask(project, QStringLiteral("empty"), QString(), QString(), 0);
    // A drawing flag set off, which the reader test expects to survive the round trip.
    empty->draw_it = false;

    // Task 2: the driver.
    Machine* uart =
        newTask(project, QStringLiteral("uart drv"), QStringLiteral("evtRx"), QString(), 0);
    // The board value "All" is stored on the driver task itself and compared after reading.
    uart->board = QStringLiteral("All");
    uart->newState(QStringLiteral("ready"), QString(), 0, nullptr, 60.0, 60.0, 40, 1.0,
                   QPen(Qt::black), false, false, QString(), QString());

    // The box is created only for its place and name in the connection machine.
    Q_UNUSED(nEmpty);
    // The current machine is set to the connection machine, but the round-trip test expects the
    // last task to be current after reading.
    project->currentMachine = zarn;
    return project;
}

// buildProject with every attribute the writer writes set to something
// other than its default somewhere: condition flags, blank output and
// Moore-output names, a final and a high task state. The caller deletes it.
inline Project* buildEveryAttributeProject()
{
    Project* project = buildProject();
    // Index 0 is blinky and index 1 is empty, in the order newTask created them above.
    Machine* blink = project->machines.at(0);
    Machine* empty = project->machines.at(1);
    // Three output names with a blank one in the middle, and Moore output names with an empty one,
    // so blank entries have to be written and kept in place.
    empty->setOutputNames(3, QStringLiteral("q, ,r"));
    empty->setMooreOutputNames(3, QStringLiteral("m,,n"));
    empty->author = QStringLiteral("Ærøskøbing");
    empty->version = QStringLiteral("2.0");
    // Both values differ from what buildProject leaves on this task.
    empty->type = 0;
    empty->arrowtype = 2;

    // Index 0 is idle and index 1 is running, because the deleted state gone is no longer in the
    // list.
    GState* idle = blink->states.at(0);
    GState* run = blink->states.at(1);
    idle->high = true;
    idle->description = QStringLiteral("idle – waits");
    // run -> idle inverted; one transition that takes any event and one
    // default.
    run->outgoing.at(0)->info->input->invert = true;
    // A curved self-loop on idle whose input is then marked as taking any event.
    GTransition* any = connect(project, idle, idle, QStringLiteral("evtGo"), QString(), false);
    any->info->input->setAny(true);
    // A straight second transition from idle to running, marked as the default.
    GTransition* fallback = connect(project, idle, run, QStringLiteral("e[0]"), QString(), true);
    fallback->info->input->setDefault(true);
    return project;
}

} // namespace fixture
