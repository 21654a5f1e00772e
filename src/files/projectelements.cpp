#include "projectelements.h"

#include "appinfo.h"
#include "gitransition.h"
#include "gstate.h"
#include "gtransition.h"
#include "interface.h"
#include "interfacemanager.h"
#include "ioinfobin.h"
#include "machine.h"
#include "project.h"
#include "projectxml.h"
#include "transitioninfobin.h"
#include "valueconverter.h"
#include "xmlattributes.h"

#include <QColor>
#include <QFont>
#include <QHash>

#include <array>
#include <cmath>

namespace {

using Attribute = ProjectElements::Attribute;
using Bound = ProjectElements::Bound;
constexpr unsigned Dom = ProjectElements::Dom;
constexpr unsigned Stream = ProjectElements::Stream;
constexpr unsigned Both = ProjectElements::BothReaders;

int toInt(const QString& text)
{
    return ProjectXml::toInt(text);
}

double toReal(const QString& text)
{
    return ProjectXml::toReal(text);
}

bool toFlag(const QString& text)
{
    return toInt(text) != 0;
}

QColor toColour(const QString& text)
{
    const uint rgb = uint(toInt(text)) & 0xFFFFFFu;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

template <typename Target> struct Rule
{
    Attribute attribute;
    void (*apply)(Target&, const QString&);
};

constexpr Attribute text(const char* name, unsigned readers = Both)
{
    return {name, readers, Bound::None, 0, false};
}

constexpr Attribute bounded(const char* name, Bound bound, int limit = 0, unsigned readers = Both)
{
    return {name, readers, bound, limit, false};
}

// An absent attribute: the DOM reader reads the empty text, the streaming
// reader leaves the value alone.
template <typename Target, std::size_t N>
void applyRules(const std::array<Rule<Target>, N>& rules, Target& target,
                const XmlAttributes& attributes, unsigned reader)
{
    for (const Rule<Target>& rule : rules) {
        if (!(rule.attribute.readers & reader)) {
            continue;
        }
        const QLatin1String name(rule.attribute.name);
        if (reader == Dom) {
            rule.apply(target, attributes.value(name));
        } else if (attributes.has(name)) {
            rule.apply(target, attributes.value(name));
        }
    }
}

template <typename Target, std::size_t N>
QList<Attribute> listOf(const std::array<Rule<Target>, N>& rules)
{
    QList<Attribute> list;
    for (const Rule<Target>& rule : rules) {
        list.append(rule.attribute);
    }
    return list;
}

using Root = ProjectElements::Root;
using MachineElement = ProjectElements::MachineElement;
using StateElement = ProjectElements::StateElement;
using TransitionElement = ProjectElements::TransitionElement;
using Condition = ProjectElements::Condition;

// ---------------------------------------------------------------------------
// The vocabulary. Attributes the writer writes that a reader does not take
// carry the reason beside them.

// "author" is the program's name, written for people reading the file. The
// version tells the older form of the vocabulary, which only the streaming
// reader takes; the DOM reader reads every document as the current form. The
// streaming reader takes the project's settings from no document: it loads
// into an open project (a paste with createNew) whose own board, framework,
// settings and debug flag they would overwrite.
const std::array<Rule<Root>, 7> rootRules{{
    {bounded("version", Bound::Real, 0, Stream),
     [](Root& r, const QString& v) { r.version = toReal(v); }},
    {text("type"),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->type = v;
         }
     }},
    {text("board", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->board = v;
         }
     }},
    {text("framework", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->framework = v;
         }
     }},
    {text("projectsetting", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->projectsetting = v;
         }
     }},
    {text("includesetting", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->includesetting = v;
         }
     }},
    {text("debug", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->debug = toFlag(v);
         }
     }},
}};

void setFamily(QFont& font, const QString& family)
{
    font.setFamily(family);
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
}

void setSize(QFont& font, const QString& text)
{
    // The toolkit refuses sizes of 0 and less.
    const int size = toInt(text);
    if (size > 0) {
        font.setPointSize(size);
    }
}

void setWeight(QFont& font, const QString& text)
{
    font.setWeight(QFont::Weight(ProjectXml::fromFileWeight(toInt(text))));
}

void setItalic(QFont& font, const QString& text)
{
    font.setStyle(toFlag(text) ? QFont::StyleItalic : QFont::StyleNormal);
}

// A property of the machine itself, which a paste into it leaves alone.
#define MACHINE_PROPERTY(statement)                                                                \
    [](MachineElement& e, const QString& v) {                                                      \
        if (e.properties) {                                                                        \
            Machine* m = e.machine;                                                                \
            statement;                                                                             \
        }                                                                                          \
    }

// "numbits" is the number of state-code bits in current documents, which
// the codes themselves give; only documents of the older form use it as the
// Moore-output count, and there the later of it and "nummooreout" wins.
const std::array<Rule<MachineElement>, 23> machineRules{{
    {text("name"), MACHINE_PROPERTY(m->name = v)},
    {text("version"), MACHINE_PROPERTY(m->version = v)},
    {text("author"), MACHINE_PROPERTY(m->author = v)},
    {text("description"), MACHINE_PROPERTY(m->description = v)},
    {text("type"), MACHINE_PROPERTY(m->type = toInt(v))},
    {bounded("nummooreout", Bound::Count, ProjectXml::maxOutputs),
     [](MachineElement& e, const QString& v) {
         const QLatin1String older("numbits");
         if (e.attributes && e.version <= ProjectElements::olderFormVersion &&
             e.attributes->position(older) > e.attributes->position(QLatin1String("nummooreout"))) {
             return;
         }
         e.mooreCount = toInt(v);
     }},
    {{"numbits", Stream, Bound::Count, ProjectXml::maxOutputs, true},
     [](MachineElement& e, const QString& v) {
         const QLatin1String current("nummooreout");
         if (e.version > ProjectElements::olderFormVersion ||
             (e.attributes &&
              e.attributes->position(current) > e.attributes->position(QLatin1String("numbits")))) {
             return;
         }
         e.mooreCount = toInt(v);
     }},
    {bounded("numin", Bound::Count, ProjectXml::maxEvents),
     [](MachineElement& e, const QString& v) { e.inputCount = toInt(v); }},
    {bounded("numout", Bound::Count, ProjectXml::maxOutputs),
     [](MachineElement& e, const QString& v) { e.outputCount = toInt(v); }},
    // Empty: no initial state.
    {bounded("initialstate", Bound::Code),
     [](MachineElement& e, const QString& v) { e.initialCode = v.isEmpty() ? -1 : toInt(v); }},
    {text("statefont"), MACHINE_PROPERTY(setFamily(m->stateFont, v))},
    {text("statefontsize"), MACHINE_PROPERTY(setSize(m->stateFont, v))},
    {text("statefontweight"), MACHINE_PROPERTY(setWeight(m->stateFont, v))},
    {text("statefontitalic"), MACHINE_PROPERTY(setItalic(m->stateFont, v))},
    {text("transfont"), MACHINE_PROPERTY(setFamily(m->transFont, v))},
    {text("transfontsize"), MACHINE_PROPERTY(setSize(m->transFont, v))},
    {text("transfontweight"), MACHINE_PROPERTY(setWeight(m->transFont, v))},
    {text("transfontitalic"), MACHINE_PROPERTY(setItalic(m->transFont, v))},
    {text("arrowtype"), MACHINE_PROPERTY(m->arrowtype = toInt(v))},
    {text("draw_it"), MACHINE_PROPERTY(m->draw_it = toFlag(v))},
    {text("board"), MACHINE_PROPERTY(m->board = v)},
    {text("initOrder"), MACHINE_PROPERTY(m->initOrder = v)},
    {text("dirty"), MACHINE_PROPERTY(m->dirty = toFlag(v))},
}};

#undef MACHINE_PROPERTY

// The older vocabulary ("moore_outputs", "endstate", "brushcolor") is the
// streaming reader's alone: the writer no longer writes it, and the DOM
// reader reads files of the current form.
const std::array<Rule<StateElement>, 15> stateRules{{
    {text("description"), [](StateElement& e, const QString& v) { e.state->description = v; }},
    {bounded("code", Bound::Code),
     [](StateElement& e, const QString& v) {
         e.hasCode = true;
         e.code = toInt(v);
     }},
    {text("moore_outputs", Stream),
     [](StateElement& e, const QString& v) {
         if (e.machineType == 0 || e.version <= ProjectElements::olderFormVersion) {
             auto* outputs = new IOInfoBin(3, 0);
             outputs->setText(v, e.mooreCount);
             delete e.state->mooreOutputs;
             e.state->mooreOutputs = outputs;
         }
     }},
    {bounded("xpos", Bound::Real),
     [](StateElement& e, const QString& v) { e.state->setX(toReal(v)); }},
    {bounded("ypos", Bound::Real),
     [](StateElement& e, const QString& v) { e.state->setY(toReal(v)); }},
    {bounded("radius", Bound::Magnitude),
     [](StateElement& e, const QString& v) { e.state->radius = toInt(v); }},
    {text("endstate", Stream),
     [](StateElement& e, const QString& v) { e.state->finalstate = toFlag(v); }},
    {text("brushcolor", Stream),
     [](StateElement& e, const QString& v) {
         e.state->brush = QBrush(toColour(v), Qt::SolidPattern);
     }},
    {text("pencolor"),
     [](StateElement& e, const QString& v) { e.state->pen.setColor(toColour(v)); }},
    // QPen leaves a negative width undefined; read it as a hairline.
    {bounded("linewidth", Bound::Magnitude),
     [](StateElement& e, const QString& v) { e.state->pen.setWidth(qMax(0, toInt(v))); }},
    {text("finalstate"),
     [](StateElement& e, const QString& v) { e.state->finalstate = toFlag(v); }},
    {text("high"), [](StateElement& e, const QString& v) { e.state->high = toFlag(v); }},
    {text("vartrace"), [](StateElement& e, const QString& v) { e.state->vartrace = toFlag(v); }},
    {text("entry_actions"), [](StateElement& e, const QString& v) { e.state->entry_actions = v; }},
    {text("exit_actions"), [](StateElement& e, const QString& v) { e.state->exit_actions = v; }},
}};

// The end point is set while the new transition is still straight: the
// control points are laid at thirds first and replaced by the ones read
// after it.
const std::array<Rule<TransitionElement>, 11> transitionRules{{
    {text("type"), [](TransitionElement& e, const QString& v) { e.type = toInt(v); }},
    {bounded("xpos", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setX(toReal(v)); }},
    {bounded("ypos", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setY(toReal(v)); }},
    {bounded("endx", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setEndX(toReal(v)); }},
    {bounded("endy", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setEndY(toReal(v)); }},
    {bounded("c1x", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c1x = toReal(v); }},
    {bounded("c1y", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c1y = toReal(v); }},
    {bounded("c2x", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c2x = toReal(v); }},
    {bounded("c2y", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c2y = toReal(v); }},
    {bounded("straight", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->straight = toReal(v) != 0.0; }},
    {text("description"),
     [](TransitionElement& e, const QString& v) { e.transition->description = v; }},
}};

const std::array<Rule<Condition>, 3> conditionRules{{
    {text("invert"), [](Condition& c, const QString& v) { c.invert = toFlag(v); }},
    {text("any"), [](Condition& c, const QString& v) { c.any = toFlag(v); }},
    {text("default"), [](Condition& c, const QString& v) { c.isDefault = toFlag(v); }},
}};

const std::array<Rule<GITransition>, 4> arrowRules{{
    {bounded("xpos", Bound::Real), [](GITransition& a, const QString& v) { a.setX(toReal(v)); }},
    {bounded("ypos", Bound::Real), [](GITransition& a, const QString& v) { a.setY(toReal(v)); }},
    {bounded("endx", Bound::Real), [](GITransition& a, const QString& v) { a.endx = toReal(v); }},
    {bounded("endy", Bound::Real), [](GITransition& a, const QString& v) { a.endy = toReal(v); }},
}};

// Parameter lists are split at "," with empty parts kept; an empty text is
// no parameter.
QStringList parameterList(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

const std::array<Rule<Interface>, 5> functionRules{{
    {text("funName"), [](Interface& f, const QString& v) { f.funName = v; }},
    {text("funType"), [](Interface& f, const QString& v) { f.funType = v; }},
    {text("code"), [](Interface& f, const QString& v) { f.code = v; }},
    {text("parametername"),
     [](Interface& f, const QString& v) { f.parameterNames = parameterList(v); }},
    {text("parametertype"),
     [](Interface& f, const QString& v) { f.parameterTypes = parameterList(v); }},
}};

// One text attribute per code element; the timer's is called "code".
const std::array<Rule<Machine>, 1> timerRules{{
    {text("code"),
     [](Machine& m, const QString& v) {
         if (m.interface) {
             m.interface->timer.code = v;
         }
     }},
}};
const std::array<Rule<Machine>, 1> blockRules{{
    {text("block"), [](Machine& m, const QString& v) { m.block = v; }},
}};
const std::array<Rule<Machine>, 1> settingRules{{
    {text("setting"), [](Machine& m, const QString& v) { m.setting = v; }},
}};
const std::array<Rule<Machine>, 1> pathRules{{
    {text("path"), [](Machine& m, const QString& v) { m.path = v; }},
}};
const std::array<Rule<Machine>, 1> commandRules{{
    {text("command"), [](Machine& m, const QString& v) { m.command = v; }},
}};
const std::array<Rule<Machine>, 1> tableRules{{
    {text("table"), [](Machine& m, const QString& v) { m.table = v; }},
}};

const std::array<Rule<Machine>, 1>* codeRules(QStringView tag)
{
    if (tag == u"timer")
        return &timerRules;
    if (tag == u"block")
        return &blockRules;
    if (tag == u"setting")
        return &settingRules;
    if (tag == u"path")
        return &pathRules;
    if (tag == u"command")
        return &commandRules;
    if (tag == u"table")
        return &tableRules;
    return nullptr;
}

} // namespace

double ProjectElements::programVersion()
{
    const AppInfo info;
    return info.major + info.minor / 10.0;
}

const QList<ProjectElements::Attribute>& ProjectElements::attributes(QStringView tag)
{
    static const QHash<QString, QList<Attribute>> lists = [] {
        QHash<QString, QList<Attribute>> h;
        h.insert(QStringLiteral("corvane"), listOf(rootRules));
        h.insert(QStringLiteral("zarn"), listOf(machineRules));
        h.insert(QStringLiteral("zarntask"), listOf(machineRules));
        h.insert(QStringLiteral("state"), listOf(stateRules));
        h.insert(QStringLiteral("transition"), listOf(transitionRules));
        h.insert(QStringLiteral("inputs"), listOf(conditionRules));
        h.insert(QStringLiteral("itransition"), listOf(arrowRules));
        h.insert(QStringLiteral("provider"), listOf(functionRules));
        h.insert(QStringLiteral("user"), listOf(functionRules));
        for (const char* tag : {"timer", "block", "setting", "path", "command", "table"}) {
            const QString name = QLatin1String(tag);
            h.insert(name, listOf(*codeRules(name)));
        }
        return h;
    }();
    static const QList<Attribute> none;
    const auto it = lists.constFind(tag.toString());
    return it == lists.constEnd() ? none : *it;
}

bool ProjectElements::checkBounds(QStringView tag, const XmlAttributes& attributes, unsigned reader,
                                  double version, QString& why)
{
    for (const Attribute& attribute : ProjectElements::attributes(tag)) {
        if (attribute.bound == Bound::None || !(attribute.readers & reader) ||
            (attribute.olderFormOnly && version > olderFormVersion)) {
            continue;
        }
        const QLatin1String name(attribute.name);
        const QString text = attributes.value(name);
        switch (attribute.bound) {
        case Bound::None:
            break;
        case Bound::Count: {
            const int count = toInt(text);
            if (count < 0 || count > attribute.limit) {
                why = QStringLiteral("%1 %2 is outside 0..%3")
                          .arg(name)
                          .arg(count)
                          .arg(attribute.limit);
                return false;
            }
            break;
        }
        case Bound::Code: {
            const int code = toInt(text);
            if (code < 0 || code > ProjectXml::maxCode) {
                why = QStringLiteral("%1 %2 of %3 is outside 0..%4")
                          .arg(name, text, tag.toString())
                          .arg(ProjectXml::maxCode);
                return false;
            }
            break;
        }
        case Bound::Real:
            if (!ProjectXml::isSaneReal(text)) {
                why = QStringLiteral("%1 %2 of %3 is not a finite number within +-%4")
                          .arg(name, text, tag.toString())
                          .arg(ProjectXml::maxMagnitude);
                return false;
            }
            break;
        case Bound::Magnitude: {
            const int value = toInt(text);
            if (std::fabs(double(value)) > ProjectXml::maxMagnitude) {
                why = QStringLiteral("%1 %2 of %3 is outside +-%4")
                          .arg(name)
                          .arg(value)
                          .arg(tag.toString())
                          .arg(ProjectXml::maxMagnitude);
                return false;
            }
            break;
        }
        }
    }
    return true;
}

void ProjectElements::readRoot(Root& root, const XmlAttributes& attributes, unsigned reader)
{
    applyRules(rootRules, root, attributes, reader);
}

void ProjectElements::readMachine(MachineElement& element, const XmlAttributes& attributes,
                                  unsigned reader)
{
    element.attributes = &attributes;
    applyRules(machineRules, element, attributes, reader);
    element.attributes = nullptr;
}

void ProjectElements::readState(StateElement& element, const XmlAttributes& attributes,
                                unsigned reader)
{
    applyRules(stateRules, element, attributes, reader);
}

void ProjectElements::readTransition(TransitionElement& element, const XmlAttributes& attributes,
                                     unsigned reader)
{
    applyRules(transitionRules, element, attributes, reader);
}

void ProjectElements::readCondition(Condition& condition, const XmlAttributes& attributes,
                                    unsigned reader)
{
    applyRules(conditionRules, condition, attributes, reader);
}

TransitionInfoBin* ProjectElements::makeCondition(const Machine* machine, const QString& inputs,
                                                  const QString& outputs, const Condition& flags,
                                                  int type)
{
    // Every transition gets a condition, whatever its kind: the rest of the
    // program reads one from each.
    const ValueConverter converter;
    IOInfoBin input = converter.toIOInfoBin(machine->numin, inputs, 1);
    const IOInfoBin output = converter.toIOInfoBin(machine->numout, outputs, 2);
    input.invert = flags.invert;
    input.setAny(flags.any);
    input.defaultCase = flags.isDefault;
    if (flags.isDefault) {
        input.any = false;
        input.invert = false;
    }
    auto* info = new TransitionInfoBin(&input, &output);
    info->type = type;
    return info;
}

void ProjectElements::readArrow(GITransition* arrow, const XmlAttributes& attributes,
                                unsigned reader)
{
    applyRules(arrowRules, *arrow, attributes, reader);
}

void ProjectElements::readFunction(Interface* function, const XmlAttributes& attributes,
                                   unsigned reader)
{
    applyRules(functionRules, *function, attributes, reader);
}

bool ProjectElements::isCodeElement(QStringView tag)
{
    return codeRules(tag) != nullptr;
}

void ProjectElements::readCode(Machine* machine, QStringView tag, const XmlAttributes& attributes,
                               unsigned reader)
{
    if (const auto* rules = codeRules(tag)) {
        applyRules(*rules, *machine, attributes, reader);
    }
}
