#include "files/projectelements.h"

#include "files/projectxml.h"
#include "files/xmlattributes.h"
#include "model/appinfo.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"
#include "model/valueconverter.h"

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
// The widest line QPen takes (its limit is 2^15, exclusive).
constexpr int kWidestPen = (1 << 15) - 1;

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

constexpr Attribute text(const char16_t* name, unsigned readers = Both)
{
    return {name, readers, Bound::None, 0, false};
}

constexpr Attribute bounded(const char16_t* name, Bound bound, int limit = 0,
                            unsigned readers = Both)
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
        const QStringView name(rule.attribute.name);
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
    {bounded(u"version", Bound::Real, 0, Stream),
     [](Root& r, const QString& v) { r.version = toReal(v); }},
    {text(u"type"),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->type = v;
         }
     }},
    {text(u"board", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->board = v;
         }
     }},
    {text(u"framework", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->framework = v;
         }
     }},
    {text(u"projectsetting", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->projectsetting = v;
         }
     }},
    {text(u"includesetting", Dom),
     [](Root& r, const QString& v) {
         if (r.project) {
             r.project->includesetting = v;
         }
     }},
    {text(u"debug", Dom),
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
    {text(u"name"), MACHINE_PROPERTY(m->name = v)},
    {text(u"version"), MACHINE_PROPERTY(m->version = v)},
    {text(u"author"), MACHINE_PROPERTY(m->author = v)},
    {text(u"description"), MACHINE_PROPERTY(m->description = v)},
    {text(u"type"), MACHINE_PROPERTY(m->type = toInt(v))},
    {bounded(u"nummooreout", Bound::Count, ProjectXml::maxOutputs),
     [](MachineElement& e, const QString& v) {
         if (e.attributes && e.version <= ProjectElements::olderFormVersion &&
             e.attributes->position(u"numbits") > e.attributes->position(u"nummooreout")) {
             return;
         }
         e.mooreCount = toInt(v);
     }},
    {{u"numbits", Stream, Bound::Count, ProjectXml::maxOutputs, true},
     [](MachineElement& e, const QString& v) {
         if (e.version > ProjectElements::olderFormVersion ||
             (e.attributes &&
              e.attributes->position(u"nummooreout") > e.attributes->position(u"numbits"))) {
             return;
         }
         e.mooreCount = toInt(v);
     }},
    {bounded(u"numin", Bound::Count, ProjectXml::maxEvents),
     [](MachineElement& e, const QString& v) { e.inputCount = toInt(v); }},
    {bounded(u"numout", Bound::Count, ProjectXml::maxOutputs),
     [](MachineElement& e, const QString& v) { e.outputCount = toInt(v); }},
    // Empty: no initial state.
    {bounded(u"initialstate", Bound::Code),
     [](MachineElement& e, const QString& v) { e.initialCode = v.isEmpty() ? -1 : toInt(v); }},
    {text(u"statefont"), MACHINE_PROPERTY(setFamily(m->stateFont, v))},
    {text(u"statefontsize"), MACHINE_PROPERTY(setSize(m->stateFont, v))},
    {text(u"statefontweight"), MACHINE_PROPERTY(setWeight(m->stateFont, v))},
    {text(u"statefontitalic"), MACHINE_PROPERTY(setItalic(m->stateFont, v))},
    {text(u"transfont"), MACHINE_PROPERTY(setFamily(m->transFont, v))},
    {text(u"transfontsize"), MACHINE_PROPERTY(setSize(m->transFont, v))},
    {text(u"transfontweight"), MACHINE_PROPERTY(setWeight(m->transFont, v))},
    {text(u"transfontitalic"), MACHINE_PROPERTY(setItalic(m->transFont, v))},
    {text(u"arrowtype"), MACHINE_PROPERTY(m->arrowtype = toInt(v))},
    {text(u"draw_it"), MACHINE_PROPERTY(m->draw_it = toFlag(v))},
    {text(u"board"), MACHINE_PROPERTY(m->board = v)},
    {text(u"initOrder"), MACHINE_PROPERTY(m->initOrder = v)},
    {text(u"dirty"), MACHINE_PROPERTY(m->dirty = toFlag(v))},
}};

#undef MACHINE_PROPERTY

// The older vocabulary ("moore_outputs", "endstate", "brushcolor") is the
// streaming reader's alone: the writer no longer writes it, and the DOM
// reader reads files of the current form.
const std::array<Rule<StateElement>, 15> stateRules{{
    {text(u"description"), [](StateElement& e, const QString& v) { e.state->description = v; }},
    {bounded(u"code", Bound::Code),
     [](StateElement& e, const QString& v) {
         e.hasCode = true;
         e.code = toInt(v);
     }},
    {text(u"moore_outputs", Stream),
     [](StateElement& e, const QString& v) {
         if (e.machineType == 0 || e.version <= ProjectElements::olderFormVersion) {
             auto* outputs = new IOInfoBin(3, 0);
             outputs->setText(v, e.mooreCount);
             delete e.state->mooreOutputs;
             e.state->mooreOutputs = outputs;
         }
     }},
    {bounded(u"xpos", Bound::Real),
     [](StateElement& e, const QString& v) { e.state->setX(toReal(v)); }},
    {bounded(u"ypos", Bound::Real),
     [](StateElement& e, const QString& v) { e.state->setY(toReal(v)); }},
    {bounded(u"radius", Bound::Magnitude),
     [](StateElement& e, const QString& v) { e.state->radius = toInt(v); }},
    {text(u"endstate", Stream),
     [](StateElement& e, const QString& v) { e.state->finalstate = toFlag(v); }},
    {text(u"brushcolor", Stream),
     [](StateElement& e, const QString& v) {
         e.state->brush = QBrush(toColour(v), Qt::SolidPattern);
     }},
    {text(u"pencolor"),
     [](StateElement& e, const QString& v) { e.state->pen.setColor(toColour(v)); }},
    // QPen leaves a negative width undefined; read it as a hairline. A
    // width from 2^15 on the pen ignores with a warning and keeps the old
    // one, so the widest it holds stands in for it.
    {bounded(u"linewidth", Bound::Magnitude),
     [](StateElement& e, const QString& v) {
         e.state->pen.setWidth(qBound(0, toInt(v), kWidestPen));
     }},
    {text(u"finalstate"),
     [](StateElement& e, const QString& v) { e.state->finalstate = toFlag(v); }},
    {text(u"high"), [](StateElement& e, const QString& v) { e.state->high = toFlag(v); }},
    {text(u"vartrace"), [](StateElement& e, const QString& v) { e.state->vartrace = toFlag(v); }},
    {text(u"entry_actions"), [](StateElement& e, const QString& v) { e.state->entry_actions = v; }},
    {text(u"exit_actions"), [](StateElement& e, const QString& v) { e.state->exit_actions = v; }},
}};

// The end point is set while the new transition is still straight: the
// control points are laid at thirds first and replaced by the ones read
// after it.
const std::array<Rule<TransitionElement>, 11> transitionRules{{
    {text(u"type"), [](TransitionElement& e, const QString& v) { e.type = toInt(v); }},
    {bounded(u"xpos", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setX(toReal(v)); }},
    {bounded(u"ypos", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setY(toReal(v)); }},
    {bounded(u"endx", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setEndX(toReal(v)); }},
    {bounded(u"endy", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->setEndY(toReal(v)); }},
    {bounded(u"c1x", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c1x = toReal(v); }},
    {bounded(u"c1y", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c1y = toReal(v); }},
    {bounded(u"c2x", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c2x = toReal(v); }},
    {bounded(u"c2y", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->c2y = toReal(v); }},
    {bounded(u"straight", Bound::Real),
     [](TransitionElement& e, const QString& v) { e.transition->straight = toReal(v) != 0.0; }},
    {text(u"description"),
     [](TransitionElement& e, const QString& v) { e.transition->description = v; }},
}};

const std::array<Rule<Condition>, 3> conditionRules{{
    {text(u"invert"), [](Condition& c, const QString& v) { c.invert = toFlag(v); }},
    {text(u"any"), [](Condition& c, const QString& v) { c.any = toFlag(v); }},
    {text(u"default"), [](Condition& c, const QString& v) { c.isDefault = toFlag(v); }},
}};

const std::array<Rule<GITransition>, 4> arrowRules{{
    {bounded(u"xpos", Bound::Real), [](GITransition& a, const QString& v) { a.setX(toReal(v)); }},
    {bounded(u"ypos", Bound::Real), [](GITransition& a, const QString& v) { a.setY(toReal(v)); }},
    {bounded(u"endx", Bound::Real), [](GITransition& a, const QString& v) { a.endx = toReal(v); }},
    {bounded(u"endy", Bound::Real), [](GITransition& a, const QString& v) { a.endy = toReal(v); }},
}};

// Parameter lists are split at "," with empty parts kept; an empty text is
// no parameter.
QStringList parameterList(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

const std::array<Rule<Interface>, 5> functionRules{{
    {text(u"funName"), [](Interface& f, const QString& v) { f.funName = v; }},
    {text(u"funType"), [](Interface& f, const QString& v) { f.funType = v; }},
    {text(u"code"), [](Interface& f, const QString& v) { f.code = v; }},
    {text(u"parametername"),
     [](Interface& f, const QString& v) { f.parameterNames = parameterList(v); }},
    {text(u"parametertype"),
     [](Interface& f, const QString& v) { f.parameterTypes = parameterList(v); }},
}};

// One text attribute per code element; the timer's is called "code".
const std::array<Rule<Machine>, 1> timerRules{{
    {text(u"code"),
     [](Machine& m, const QString& v) {
         if (m.interface) {
             m.interface->timer.code = v;
         }
     }},
}};
const std::array<Rule<Machine>, 1> blockRules{{
    {text(u"block"), [](Machine& m, const QString& v) { m.block = v; }},
}};
const std::array<Rule<Machine>, 1> settingRules{{
    {text(u"setting"), [](Machine& m, const QString& v) { m.setting = v; }},
}};
const std::array<Rule<Machine>, 1> pathRules{{
    {text(u"path"), [](Machine& m, const QString& v) { m.path = v; }},
}};
const std::array<Rule<Machine>, 1> commandRules{{
    {text(u"command"), [](Machine& m, const QString& v) { m.command = v; }},
}};
const std::array<Rule<Machine>, 1> tableRules{{
    {text(u"table"), [](Machine& m, const QString& v) { m.table = v; }},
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

const QList<ProjectElements::Attribute>& ProjectElements::attributes(const QString& tag)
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
    const auto it = lists.constFind(tag);
    return it == lists.constEnd() ? none : *it;
}

bool ProjectElements::checkBounds(const QString& tag, const XmlAttributes& attributes,
                                  unsigned reader, double version, QString& why)
{
    for (const Attribute& attribute : ProjectElements::attributes(tag)) {
        if (attribute.bound == Bound::None || !(attribute.readers & reader) ||
            (attribute.olderFormOnly && version > olderFormVersion)) {
            continue;
        }
        const QStringView name(attribute.name);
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
                          .arg(name, text, tag)
                          .arg(ProjectXml::maxCode);
                return false;
            }
            break;
        }
        case Bound::Real:
            if (!ProjectXml::isSaneReal(text)) {
                why = QStringLiteral("%1 %2 of %3 is not a finite number within +-%4")
                          .arg(name, text, tag)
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
                          .arg(tag)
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

bool ProjectElements::takesCodeElement(QStringView tag, bool inTask, unsigned reader)
{
    const bool function = tag == u"provider" || tag == u"user";
    if (!function && !isCodeElement(tag)) {
        return false;
    }
    return reader == Stream || inTask || tag == u"block";
}

void ProjectElements::readCode(Machine* machine, QStringView tag, const XmlAttributes& attributes,
                               unsigned reader)
{
    if (const auto* rules = codeRules(tag)) {
        applyRules(*rules, *machine, attributes, reader);
    }
}
