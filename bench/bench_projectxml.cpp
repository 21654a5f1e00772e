// Project file speed on large projects: tasks of 256 states with four
// transitions each and entry and exit code in every state, timed as a user
// waits for it, the median of interleaved rounds each.
//
// Save (32 tasks): FileIO writing the project file (write, flush, commit),
// against a bare QXmlStreamWriter writing the same elements into a QSaveFile.
// Open (3 to 75 tasks, about 1.3 to 32 MB; more rounds for the small files):
// FileIO::openProject from the file, against one QXmlStreamReader pass over
// the same bytes that touches every attribute and text, and against
// QDomDocument::setContent. Memory: the open's peak above what the process
// held before, divided by the file size. The exponent is the slope of the
// open's time over the file size on a log-log scale (1: linear).
//
// Goals: save at most 1.5x the bare writer; open at most 2x the streaming
// pass at every size and at most 1x setContent; peak memory at most 8x the
// file. "ratio" last: the open against the streaming pass, the worst size.

#include "files/fileio.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfo.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPen>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int saveTaskCount = 32;
constexpr int statesPerTask = 256;
constexpr int transitionsPerState = 4;
constexpr int rounds = 5;
// A file under 10 MB opens in a tenth of a second or less, where a moment of
// load on a shared machine moves a median of five; it gets more rounds.
constexpr int smallFileRounds = 11;
constexpr qsizetype smallFileBytes = 10 * 1000 * 1000;

QString stateCode(int task, int state, const char* what)
{
    return QStringLiteral("\t/* %1 %2 */\n\tif (count > %3)\n\t\ttaskPostEvent(%3, EVT_TICK);\n")
        .arg(QLatin1String(what))
        .arg(state)
        .arg(task);
}

std::unique_ptr<Project> buildLargeProject(int taskCount)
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
void writeWithStreamWriter(Project* project, QIODevice* out)
{
    QXmlStreamWriter xml(out);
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
}

// The bare writer's save: into a save file, flushed and committed.
bool saveWithStreamWriter(Project* project, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    writeWithStreamWriter(project, &file);
    return file.flush() && file.commit();
}

// One pass of the streaming reader over the text, every attribute's value
// and every text looked at; the number of attributes.
qint64 streamingPass(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    qint64 attributes = 0;
    qint64 characters = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                characters += attribute.value().size();
                ++attributes;
            }
        } else if (token == QXmlStreamReader::Characters) {
            characters += reader.text().size();
        }
    }
    return reader.hasError() ? -1 : attributes + (characters < 0 ? 1 : 0);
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS"); -1 when unknown.
long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// Starts a new peak: the kernel sets the peak to what the process holds now.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

void printRatio(const char* what, double ms, const char* floorName, double floorMs,
                const char* goal)
{
    std::printf("%-6s %8.1f ms   %-28s %8.1f ms   ratio %5.2f   (%s)\n", what, ms, floorName,
                floorMs, ms / floorMs, goal);
}

bool writeFirst(Project* project, const QString& path)
{
    QSaveFile first(path);
    return first.open(QIODevice::WriteOnly) &&
           ProjectWriter::writeProjectFile(project, &first).written && first.commit();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct OpenFigures
{
    double megabytes = 0;
    double openMs = 0;
    double passMs = 0;
    double domMs = 0;
    double peakRatio = -1;
    bool read = false;
};

// The open of one project file against its floors, interleaved.
OpenFigures timeOpen(FileIO& io, const QString& path, int taskCount)
{
    const QByteArray text = fileBytes(path);
    std::vector<double> openMs;
    std::vector<double> domMs;
    std::vector<double> passMs;
    long openPeakKb = -1;
    bool read = true;
    const int openRounds = text.size() < smallFileBytes ? smallFileRounds : rounds;
    for (int i = 0; i < openRounds; ++i) {
        domMs.push_back(elapsed([&] {
            QDomDocument document;
            if (!document.setContent(text)) {
                std::fprintf(stderr, "setContent failed\n");
            }
        }));
        passMs.push_back(elapsed([&] { streamingPass(text); }));
        malloc_trim(0);
        const long before = statusKb("VmRSS:");
        const bool peakReset = resetPeak();
        // The project is freed after the clock stops: a user waits for the
        // open, not for the project to go.
        std::unique_ptr<Project> opened;
        openMs.push_back(elapsed([&] { opened.reset(io.openProject(path)); }));
        const long peak = statusKb("VmHWM:");
        read = read && opened && opened->machines.size() == taskCount;
        opened.reset();
        if (peakReset && before >= 0 && peak >= before) {
            openPeakKb = qMax(openPeakKb, peak - before);
        }
    }
    OpenFigures figures;
    figures.megabytes = text.size() / 1e6;
    figures.openMs = median(openMs);
    figures.passMs = median(passMs);
    figures.domMs = median(domMs);
    figures.peakRatio = openPeakKb >= 0 ? openPeakKb * 1024.0 / double(text.size()) : -1;
    figures.read = read;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // The benchmark draws nothing; it needs a GUI application only for fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = folder.filePath(QStringLiteral("large.zarn"));
    const QString barePath = folder.filePath(QStringLiteral("bare.zarn"));

    bool good = true;
    // Save: the file service saves to the name of the file it opened last;
    // a first file gives it one.
    FileIO io;
    {
        std::unique_ptr<Project> project = buildLargeProject(saveTaskCount);
        std::unique_ptr<Project> opened;
        if (!writeFirst(project.get(), path) || !(opened.reset(io.openProject(path)), opened)) {
            std::fprintf(stderr, "first save or open failed\n");
            return 1;
        }
        // Each round times the floor and ours one after the other, so both
        // meet the heap and the disk in the same state.
        std::vector<double> saveMs;
        std::vector<double> bareMs;
        for (int i = 0; i < rounds; ++i) {
            bareMs.push_back(
                elapsed([&] { good &= saveWithStreamWriter(project.get(), barePath); }));
            saveMs.push_back(elapsed([&] { good &= io.writeProject(project.get()); }));
        }
        std::printf("save: %d tasks x %d states x %d transitions, file %.1f MB, median of %d "
                    "rounds\n",
                    saveTaskCount, statesPerTask, transitionsPerState, fileBytes(path).size() / 1e6,
                    rounds);
        printRatio("save", median(saveMs), "QXmlStreamWriter+QSaveFile:", median(bareMs),
                   "goal <= 1.5");
    }

    std::printf("\nopen, median of %d interleaved rounds (%d under %lld MB):\n", rounds,
                smallFileRounds, static_cast<long long>(smallFileBytes / 1000000));
    std::printf("%6s %8s %10s %10s %10s %8s %8s %8s\n", "tasks", "MB", "open ms", "pass ms",
                "dom ms", "/pass", "/dom", "peak/MB");
    std::vector<OpenFigures> all;
    // About 0.43 MB a task: from just over 1 MB to 32 MB, each size about twice the last.
    for (int tasks : {3, 5, 10, 19, 38, 75}) {
        const QString sized = folder.filePath(QStringLiteral("open%1.zarn").arg(tasks));
        {
            std::unique_ptr<Project> project = buildLargeProject(tasks);
            if (!writeFirst(project.get(), sized)) {
                std::fprintf(stderr, "writing %d tasks failed\n", tasks);
                return 1;
            }
        }
        const OpenFigures f = timeOpen(io, sized, tasks);
        good &= f.read;
        all.push_back(f);
        std::printf("%6d %8.1f %10.1f %10.1f %10.1f %8.2f %8.2f %8.1f\n", tasks, f.megabytes,
                    f.openMs, f.passMs, f.domMs, f.openMs / f.passMs, f.openMs / f.domMs,
                    f.peakRatio);
        QFile::remove(sized);
    }
    const OpenFigures& small = all.front();
    const OpenFigures& large = all.back();
    double worstPass = 0;
    double worstDom = 0;
    double worstPeak = 0;
    for (const OpenFigures& f : all) {
        worstPass = std::max(worstPass, f.openMs / f.passMs);
        worstDom = std::max(worstDom, f.openMs / f.domMs);
        worstPeak = std::max(worstPeak, f.peakRatio);
    }
    const double exponent =
        std::log(large.openMs / small.openMs) / std::log(large.megabytes / small.megabytes);
    std::printf("open / QXmlStreamReader pass: worst ratio %.2f   (goal <= 2)\n", worstPass);
    std::printf("open / QDomDocument::setContent: worst ratio %.2f   (goal <= 1)\n", worstDom);
    std::printf("open peak memory: worst %.1f x the file   (goal <= 8)\n", worstPeak);
    std::printf("open time over file size: exponent %.2f   (1: linear)\n", exponent);
    std::printf("ratio %.2f\n", worstPass);
    return good ? 0 : 1;
}
