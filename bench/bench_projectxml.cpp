// Project file speed on a large project: 32 tasks of 256 states with four
// transitions each and entry and exit code in every state (about 14 MB).
//
// Prints the read time next to QDomDocument::setContent alone on the same
// bytes, the write time next to QXmlStreamWriter writing the same elements,
// and the peak memory of the process. Aims: both ratios at most 1.5.

#include "gstate.h"
#include "gtransition.h"
#include "interface.h"
#include "interfacemanager.h"
#include "ioinfo.h"
#include "ioinfobin.h"
#include "machine.h"
#include "project.h"
#include "projectreader.h"
#include "projectwriter.h"
#include "projectxml.h"
#include "transitioninfobin.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPen>
#include <QXmlStreamWriter>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

constexpr int taskCount = 32;
constexpr int statesPerTask = 256;
constexpr int transitionsPerState = 4;
constexpr int rounds = 5;

QString stateCode(int task, int state, const char* what)
{
    return QStringLiteral("\t/* %1 %2 */\n\tif (count > %3)\n\t\ttaskPostEvent(%3, EVT_TICK);\n")
        .arg(QLatin1String(what))
        .arg(state)
        .arg(task);
}

std::unique_ptr<Project> buildLargeProject()
{
    auto project = std::make_unique<Project>(nullptr);
    project->type = QStringLiteral("stm32");
    project->framework = QStringLiteral("STM32F4");
    const QFont font(QStringLiteral("Helvetica"), 8);
    Machine* zarn = project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"),
                                            QStringLiteral("corvane"), QString(), 0, 0, QString(),
                                            0, QString(), 0, QString(), font, font, 4, false);
    zarn->block = QStringLiteral("typedef struct { int a; } pair_t;\n");
    QStringList events;
    for (int e = 0; e < transitionsPerState; ++e) {
        events.append(QStringLiteral("evt%1").arg(e));
    }
    for (int t = 0; t < taskCount; ++t) {
        GState* node = zarn->newState(QStringLiteral("task%1").arg(t), QString(), t, nullptr,
                                      100.0 + 150.0 * (t % 8), 100.0 + 150.0 * (t / 8), 50, 1.0,
                                      QPen(Qt::black), false, false, QString(), QString());
        Q_UNUSED(node);
        Machine* task = project->newMachine(
            QStringLiteral("task%1").arg(t), QStringLiteral("1.0"), QStringLiteral("bench"),
            QStringLiteral("a task of the benchmark"), 0, 0, QString(), transitionsPerState,
            events.join(QLatin1Char(',')), 0, QString(), font, font, 4, true);
        task->block = QStringLiteral("static int counter;\n");
        QList<GState*> states;
        for (int s = 0; s < statesPerTask; ++s) {
            states.append(task->newState(
                QStringLiteral("state_%1").arg(s), QStringLiteral("state %1").arg(s), s, nullptr,
                60.0 + 120.0 * (s % 16) + 0.25, 60.0 + 120.0 * (s / 16) + 0.125, 40, 1.0,
                QPen(Qt::black), s == statesPerTask - 1, false, stateCode(t, s, "entry"),
                stateCode(t, s, "exit")));
        }
        for (int s = 0; s < statesPerTask; ++s) {
            GState* from = states.at(s);
            for (int e = 0; e < transitionsPerState; ++e) {
                GState* to = states.at((s + 1 + e * 7) % statesPerTask);
                IOInfoBin in(1, events.at(e), 0);
                IOInfoBin out(2, QString(), 0);
                from->addTransition(project.get(), to, new TransitionInfoBin(&in, &out),
                                    from->xpos + 40.0, from->ypos, to->xpos - 40.0, to->ypos, 0.0,
                                    0.0, 0.0, 0.0, QString(), true, false);
            }
        }
        auto* slot = new Interface();
        slot->funName = QStringLiteral("sloTask%1").arg(t);
        slot->funType = QStringLiteral("void");
        slot->code = QStringLiteral("void sloTask%1(int v)\n{\n\tcounter = v;\n}\n").arg(t);
        slot->parameterNames = QStringList{QStringLiteral("v")};
        slot->parameterTypes = QStringList{QStringLiteral("int")};
        task->interface->providers.append(slot);
    }
    project->currentMachine = zarn;
    return project;
}

// The same elements and attributes as a project file, through QXmlStreamWriter.
QByteArray writeWithStreamWriter(Project* project)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    auto real = [](double v) { return QString::number(v, 'g', 16); };
    auto number = [](int v) { return QString::number(v); };
    auto writeMachine = [&](Machine* m, const QString& tag, bool task) {
        xml.writeStartElement(tag);
        xml.writeAttribute(QStringLiteral("name"), m->name);
        xml.writeAttribute(QStringLiteral("version"), m->version);
        xml.writeAttribute(QStringLiteral("author"), m->author);
        xml.writeAttribute(QStringLiteral("description"), m->description);
        xml.writeAttribute(QStringLiteral("type"), number(m->type));
        xml.writeAttribute(QStringLiteral("nummooreout"), number(m->nummooreout));
        xml.writeAttribute(QStringLiteral("numbits"), number(m->numStateCodeBits()));
        xml.writeAttribute(QStringLiteral("numin"), number(m->numin));
        xml.writeAttribute(QStringLiteral("numout"), number(m->numout));
        if (m->initialState) {
            xml.writeAttribute(QStringLiteral("initialstate"), number(m->initialState->code));
        }
        for (const auto& [prefix, font] :
             {std::pair<QString, QFont>{QStringLiteral("statefont"), m->stateFont},
              std::pair<QString, QFont>{QStringLiteral("transfont"), m->transFont}}) {
            xml.writeAttribute(prefix, font.family());
            xml.writeAttribute(prefix + QLatin1String("size"), number(font.pointSize()));
            xml.writeAttribute(prefix + QLatin1String("weight"),
                               number(ProjectXml::toFileWeight(font.weight())));
            xml.writeAttribute(prefix + QLatin1String("italic"), number(font.italic()));
        }
        xml.writeAttribute(QStringLiteral("arrowtype"), number(m->arrowtype));
        xml.writeAttribute(QStringLiteral("draw_it"), number(m->draw_it));
        xml.writeAttribute(QStringLiteral("board"), m->board);
        if (task) {
            xml.writeAttribute(QStringLiteral("initOrder"), m->initOrder);
            xml.writeAttribute(QStringLiteral("dirty"), number(m->dirty));
        }
        xml.writeTextElement(QStringLiteral("outputnames_moore"), m->mooreOutputNamesText());
        xml.writeTextElement(QStringLiteral("inputnames"), m->inputNames.join(QLatin1Char(',')));
        xml.writeTextElement(QStringLiteral("outputnames"), m->outputNamesText());
        for (GState* s : m->states) {
            xml.writeStartElement(QStringLiteral("state"));
            xml.writeAttribute(QStringLiteral("description"), s->description);
            xml.writeAttribute(QStringLiteral("code"), number(s->code));
            xml.writeAttribute(QStringLiteral("xpos"), real(s->xpos));
            xml.writeAttribute(QStringLiteral("ypos"), real(s->ypos));
            xml.writeAttribute(QStringLiteral("radius"), number(s->radius));
            xml.writeAttribute(QStringLiteral("pencolor"),
                               number(int(s->pen.color().rgb() & 0xFFFFFF)));
            xml.writeAttribute(QStringLiteral("linewidth"), number(s->pen.width()));
            xml.writeAttribute(QStringLiteral("finalstate"), number(s->finalstate));
            xml.writeAttribute(QStringLiteral("high"), number(s->high));
            xml.writeAttribute(QStringLiteral("entry_actions"), s->entry_actions);
            xml.writeAttribute(QStringLiteral("exit_actions"), s->exit_actions);
            xml.writeCharacters(s->name);
            xml.writeEndElement();
        }
        for (GState* s : m->states) {
            for (GTransition* t : s->outgoing) {
                xml.writeStartElement(QStringLiteral("transition"));
                xml.writeAttribute(QStringLiteral("type"), number(t->info->type));
                xml.writeAttribute(QStringLiteral("xpos"), real(t->xpos));
                xml.writeAttribute(QStringLiteral("ypos"), real(t->ypos));
                xml.writeAttribute(QStringLiteral("endx"), real(t->endx));
                xml.writeAttribute(QStringLiteral("endy"), real(t->endy));
                xml.writeAttribute(QStringLiteral("c1x"), real(t->c1x));
                xml.writeAttribute(QStringLiteral("c1y"), real(t->c1y));
                xml.writeAttribute(QStringLiteral("c2x"), real(t->c2x));
                xml.writeAttribute(QStringLiteral("c2y"), real(t->c2y));
                xml.writeAttribute(QStringLiteral("straight"), number(t->straight));
                xml.writeAttribute(QStringLiteral("description"), t->description);
                xml.writeTextElement(QStringLiteral("from"), number(s->code));
                xml.writeTextElement(QStringLiteral("to"), number(t->endState()->code));
                xml.writeStartElement(QStringLiteral("inputs"));
                xml.writeAttribute(QStringLiteral("invert"), number(t->info->input->invert));
                xml.writeAttribute(QStringLiteral("any"), number(t->info->input->isAny()));
                xml.writeAttribute(QStringLiteral("default"), number(t->info->input->isDefault()));
                xml.writeCharacters(t->info->inputText());
                xml.writeEndElement();
                xml.writeTextElement(QStringLiteral("outputs"), t->info->outputText());
                xml.writeEndElement();
            }
        }
        if (task) {
            xml.writeStartElement(QStringLiteral("timer"));
            xml.writeAttribute(QStringLiteral("code"), m->interface->timer.code);
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("block"));
        xml.writeAttribute(QStringLiteral("block"), m->block);
        xml.writeEndElement();
        if (task) {
            for (const char* tag : {"setting", "path", "command", "table"}) {
                xml.writeStartElement(QLatin1String(tag));
                xml.writeAttribute(QLatin1String(tag), QString());
                xml.writeEndElement();
            }
            for (Interface* f : m->interface->providers) {
                xml.writeStartElement(QStringLiteral("provider"));
                xml.writeAttribute(QStringLiteral("funName"), f->funName);
                xml.writeAttribute(QStringLiteral("funType"), f->funType);
                xml.writeAttribute(QStringLiteral("code"), f->code);
                xml.writeAttribute(QStringLiteral("parametername"),
                                   f->parameterNames.join(QLatin1Char(',')));
                xml.writeAttribute(QStringLiteral("parametertype"),
                                   f->parameterTypes.join(QLatin1Char(',')));
                xml.writeEndElement();
            }
        }
        xml.writeEndElement();
    };
    xml.writeStartElement(QStringLiteral("corvane"));
    xml.writeAttribute(QStringLiteral("author"), QStringLiteral("Corvane"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    xml.writeAttribute(QStringLiteral("type"), project->type);
    xml.writeAttribute(QStringLiteral("board"), project->board);
    xml.writeAttribute(QStringLiteral("framework"), project->framework);
    xml.writeAttribute(QStringLiteral("projectsetting"), project->projectsetting);
    xml.writeAttribute(QStringLiteral("includesetting"), project->includesetting);
    xml.writeAttribute(QStringLiteral("debug"), number(project->debug));
    writeMachine(project->zarnMachine, QStringLiteral("zarn"), false);
    for (Machine* m : project->machines) {
        writeMachine(m, QStringLiteral("zarntask"), true);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Milliseconds that one call of the work takes.
double elapsed(const std::function<void()>& work)
{
    // Hand freed memory back first: a heap left fragmented by the round
    // before would otherwise decide the time more than the work does.
    malloc_trim(0);
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unknown");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return QString::fromLatin1(line.mid(6).trimmed());
        }
    }
    return QStringLiteral("unknown");
}

} // namespace

int main(int argc, char** argv)
{
    // The benchmark draws nothing; it needs a GUI application only for fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));

    std::unique_ptr<Project> project = buildLargeProject();

    // Each round times the library's way and ours one after the other, so
    // both meet the heap in the same state; the best round of each counts.
    QByteArray text;
    QByteArray streamText;
    double writeMs = 1e300;
    double streamMs = 1e300;
    for (int i = 0; i < rounds; ++i) {
        streamMs =
            qMin(streamMs, elapsed([&] { streamText = writeWithStreamWriter(project.get()); }));
        writeMs =
            qMin(writeMs, elapsed([&] { text = ProjectWriter::projectFileText(project.get()); }));
    }

    double domMs = 1e300;
    double readMs = 1e300;
    int tasksRead = 0;
    for (int i = 0; i < rounds; ++i) {
        domMs = qMin(domMs, elapsed([&] {
                         QDomDocument document;
                         if (!document.setContent(text)) {
                             std::fprintf(stderr, "setContent failed\n");
                         }
                     }));
        readMs =
            qMin(readMs, elapsed([&] {
                     Project read(nullptr);
                     ProjectReader reader;
                     if (reader.readProjectText(&read, text, true) != &read) {
                         std::fprintf(stderr, "read failed: %s\n", qPrintable(reader.lastError()));
                     }
                     tasksRead = int(read.machines.size());
                 }));
    }

    std::printf("project: %d tasks x %d states x %d transitions, file %.1f MB "
                "(stream writer %.1f MB)\n",
                taskCount, statesPerTask, transitionsPerState, text.size() / 1e6,
                streamText.size() / 1e6);
    std::printf("write: %8.1f ms   QXmlStreamWriter: %8.1f ms   ratio %.2f (aim <= 1.5)\n", writeMs,
                streamMs, writeMs / streamMs);
    std::printf("read:  %8.1f ms   setContent:       %8.1f ms   ratio %.2f (aim <= 1.5)\n", readMs,
                domMs, readMs / domMs);
    std::printf("tasks read back: %d\n", tasksRead);
    std::printf("peak memory (VmHWM): %s\n", qPrintable(peakMemory()));
    return tasksRead == taskCount ? 0 : 1;
}
