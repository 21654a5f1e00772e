/*
 * Holds the file vocabulary as tables of rules, one table per element kind. Each rule pairs an
 * attribute with how a reader applies its text and how the writer writes it. The same tables drive
 * reading (applyRules), writing (writeRules), the per-tag attribute lists behind checkBounds, and
 * writtenNames, so an attribute added to a table is read, written and checked together. A rule's
 * reader mask says which of the DOM and streaming readers take it, and some rules consult the
 * document version to read the older form. Out clamps reals and magnitudes on the way out.
 */
#include "files/projectelements.h"

#include "files/projectxml.h"
#include "files/xmlattributes.h"
#include "files/xmltextwriter.h"
#include "model/appinfo.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfo.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"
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
// Reader bits: a rule's readers mask is tested against the one reader in use, so Both matches
// either reader.
constexpr unsigned Dom = ProjectElements::Dom;
constexpr unsigned Stream = ProjectElements::Stream;
constexpr unsigned Both = ProjectElements::BothReaders;
// The widest line QPen takes (its limit is 2^15, exclusive).
constexpr int kWidestPen = (1 << 15) - 1;

// Thin wrappers that keep the rule lambdas short.
int toInt(QStringView text)
{
    return ProjectXml::toInt(text);
}

double toReal(QStringView text)
{
    return ProjectXml::toReal(text);
}

// A flag is any non-zero integer, so 2 reads as true.
bool toFlag(QStringView text)
{
    return toInt(text) != 0;
}

QColor toColour(QStringView text)
{
    // Only the low 24 bits are kept, and alpha is forced opaque. Example: 255 gives 0xFF0000FF, an
    // opaque blue; any higher bits of the number are dropped.
    const uint rgb = uint(toInt(text)) & 0xFFFFFFu;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// Where an entry writes its value: its own attribute of the element the
// writer has open. An entry that writes nothing leaves the attribute out.
class Out
{
public:
    Out(XmlTextWriter& out, const char16_t* name) : m_out(out)
    {
        // The vocabulary's names are short and ASCII.
        std::size_t i = 0;
        // The name is copied into a fixed 32-char buffer, at most 31 characters plus the
        // terminator. Each UTF-16 unit is narrowed to char.
        for (; name[i] && i + 1 < sizeof m_name; ++i) {
            m_name[i] = char(name[i]);
        }
        m_name[i] = '\0';
    }

    void text(const QString& value) { m_out.attribute(m_name, value); }
    void integer(int value) { m_out.attributeInt(m_name, value); }
    void flag(bool value) { m_out.attributeFlag(m_name, value); }

    // Geometry the model derives (a self-loop laid around a state far out,
    // an arrow moved to a state's border) can leave the range the readers
    // accept; clamped, a saved file always opens again.
    void real(double value)
    {
        // Non-finite values are written as 0. Finite values are clamped, so a coordinate at twice
        // maxMagnitude is written as maxMagnitude.
        if (!std::isfinite(value)) {
            value = 0.0;
        }
        m_out.attributeReal(m_name,
                            qBound(-ProjectXml::maxMagnitude, value, ProjectXml::maxMagnitude));
    }
    void magnitude(int value)
    {
        // The integer counterpart, used for radius and line widths; the limit is the real bound
        // truncated to int.
        const int limit = int(ProjectXml::maxMagnitude);
        integer(qBound(-limit, value, limit));
    }

private:
    XmlTextWriter& m_out;
    char m_name[32];
};

// An entry: the attribute, how a reader applies its text to Target and how
// the writer writes it from Source (null: only read, the older vocabulary;
// apply null: only written).
template <typename Target, typename Source = Target> struct Rule
{
    // apply may be null only when readers is 0, because applyRules calls it for every rule that
    // matches the reader.
    Attribute attribute;
    void (*apply)(Target&, QStringView);
    void (*write)(const Source&, Out&);
};

// A text attribute taken by the given readers, with no bound to check.
constexpr Attribute text(const char16_t* name, unsigned readers = Both)
{
    return {name, readers, Bound::None, 0, false};
}

// checkBounds enforces the bound; limit matters only for Bound::Count, as codes, reals and
// magnitudes use ProjectXml's fixed limits.
constexpr Attribute bounded(const char16_t* name, Bound bound, int limit = 0,
                            unsigned readers = Both)
{
    return {name, readers, bound, limit, false};
}

// An absent attribute: the DOM reader reads the empty text, the streaming
// reader leaves the value alone.
template <typename Target, typename Source, std::size_t N>
void applyRules(const std::array<Rule<Target, Source>, N>& rules, Target& target,
                const XmlAttributes& attributes, unsigned reader)
{
    // storage is handed to find together with value and lives through the whole loop, so value can
    // refer to it while apply runs.
    QString storage;
    QStringView value;
    // Rules run in table order, so a later rule overrides an earlier one that sets the same
    // member. Example: finalstate comes after endstate, so finalstate wins when a state has both.
    for (const Rule<Target, Source>& rule : rules) {
        // A rule not meant for this reader is skipped entirely; a rule with readers 0, such as the
        // root's author, is never applied.
        if (!(rule.attribute.readers & reader)) {
            continue;
        }
        if (attributes.find(QStringView(rule.attribute.name), value, storage) || reader == Dom) {
            rule.apply(target, value);
        }
    }
}

template <typename Target, typename Source, std::size_t N>
void writeRules(const std::array<Rule<Target, Source>, N>& rules, const Source& source,
                XmlTextWriter& out)
{
    for (const Rule<Target, Source>& rule : rules) {
        // Rules without a writer belong to the read-only older vocabulary. A writer may still
        // write nothing, which leaves the attribute out.
        if (rule.write) {
            Out attribute(out, rule.attribute.name);
            rule.write(source, attribute);
        }
    }
}

template <typename Target, typename Source, std::size_t N>
QList<Attribute> listOf(const std::array<Rule<Target, Source>, N>& rules)
{
    QList<Attribute> list;
    for (const Rule<Target, Source>& rule : rules) {
        Attribute attribute = rule.attribute;
        // written is the only field not taken from the table: it records whether the rule has a
        // write function, and writtenNames reads it.
        attribute.written = rule.write != nullptr;
        list.append(attribute);
    }
    return list;
}

using Root = ProjectElements::Root;
using MachineElement = ProjectElements::MachineElement;
using StateElement = ProjectElements::StateElement;
using TransitionElement = ProjectElements::TransitionElement;
using Condition = ProjectElements::Condition;
using RootOut = ProjectElements::RootOut;
using MachineOut = ProjectElements::MachineOut;
using StateOut = ProjectElements::StateOut;
using TransitionOut = ProjectElements::TransitionOut;

// ---------------------------------------------------------------------------
// The vocabulary. Attributes the writer writes that a reader does not take
// carry the reason beside them.

// The format version is the program's version.
QString versionText()
{
    // Example: major 2 and minor 3 give the text 2.3.
    const AppInfo info;
    return QStringLiteral("%1.%2").arg(info.major).arg(info.minor);
}

bool projectSettings(const RootOut& r)
{
    // Project settings are written only for a full document that has a project.
    return r.full && r.project;
}

bool boardSettings(const RootOut& r)
{
    // Board and framework are also left out of a task's document.
    return projectSettings(r) && !r.forTask;
}

// "author" is the program's name, written for people reading the file. The
// version tells the older form of the vocabulary, which only the streaming
// reader takes; the DOM reader reads every document as the current form. The
// streaming reader takes the project's settings from no document: it loads
// into an open project (a paste with createNew) whose own board, framework,
// settings and debug flag they would overwrite.
const std::array<Rule<Root, RootOut>, 8> rootRules{{
    {text(u"author", 0), nullptr,
     [](const RootOut&, Out& o) { o.text(QStringLiteral("Corvane")); }},
    {bounded(u"version", Bound::Real, 0, Stream),
     [](Root& r, QStringView v) { r.version = toReal(v); },
     [](const RootOut&, Out& o) { o.text(versionText()); }},
    {text(u"type"),
     [](Root& r, QStringView v) {
         // Without a project the value is dropped.
         if (r.project) {
             r.project->type = v.toString();
         }
     },
     [](const RootOut& r, Out& o) { o.text(r.project ? r.project->type : QString()); }},
    {text(u"board", Dom),
     [](Root& r, QStringView v) {
         if (r.project) {
             r.project->board = v.toString();
         }
     },
     [](const RootOut& r, Out& o) {
         // The attribute is written only when boardSettings holds; otherwise it is left out.
         if (boardSettings(r)) {
             o.text(r.project->board);
         }
     }},
    {text(u"framework", Dom),
     [](Root& r, QStringView v) {
         if (r.project) {
             r.project->framework = v.toString();
         }
     },
     [](const RootOut& r, Out& o) {
         if (boardSettings(r)) {
             o.text(r.project->framework);
         }
     }},
    {text(u"projectsetting", Dom),
     [](Root& r, QStringView v) {
         if (r.project) {
             r.project->projectsetting = v.toString();
         }
     },
     [](const RootOut& r, Out& o) {
         if (projectSettings(r)) {
             o.text(r.project->projectsetting);
         }
     }},
    {text(u"includesetting", Dom),
     [](Root& r, QStringView v) {
         if (r.project) {
             r.project->includesetting = v.toString();
         }
     },
     [](const RootOut& r, Out& o) {
         if (projectSettings(r)) {
             o.text(r.project->includesetting);
         }
     }},
    {text(u"debug", Dom),
     [](Root& r, QStringView v) {
         if (r.project) {
             r.project->debug = toFlag(v);
         }
     },
     [](const RootOut& r, Out& o) {
         if (projectSettings(r)) {
             o.flag(r.project->debug);
         }
     }},
}};

void setFamily(QFont& font, QStringView family)
{
    font.setFamily(family.toString());
    // The style hint gives font matching a sans-serif fallback when the named family is not
    // installed.
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
}

void setSize(QFont& font, QStringView text)
{
    // The toolkit refuses sizes of 0 and less.
    const int size = toInt(text);
    if (size > 0) {
        font.setPointSize(size);
    }
}

void setWeight(QFont& font, QStringView text)
{
    // The file's weight scale is converted by ProjectXml; the writer uses toFileWeight for the
    // other direction.
    font.setWeight(QFont::Weight(ProjectXml::fromFileWeight(toInt(text))));
}

void setItalic(QFont& font, QStringView text)
{
    // Any non-zero flag reads as italic. The writer writes true for any style other than normal,
    // so an oblique font is also saved as italic.
    font.setStyle(toFlag(text) ? QFont::StyleItalic : QFont::StyleNormal);
}

// A property of the machine itself, which a paste into it leaves alone.
#define MACHINE_PROPERTY(statement)                                                                \
    [](MachineElement& e, QStringView v) {                                                         \
        if (e.properties) {                                                                        \
            Machine* m = e.machine;                                                                \
            statement;                                                                             \
        }                                                                                          \
    }

// How the writer writes one value of the machine.
#define MACHINE_TEXT(expression)                                                                   \
    [](const MachineOut& e, Out& o) {                                                              \
        const Machine* m = e.machine;                                                              \
        o.text(expression);                                                                        \
    }
#define MACHINE_INT(expression)                                                                    \
    [](const MachineOut& e, Out& o) {                                                              \
        const Machine* m = e.machine;                                                              \
        o.integer(expression);                                                                     \
    }
#define MACHINE_FLAG(expression)                                                                   \
    [](const MachineOut& e, Out& o) {                                                              \
        const Machine* m = e.machine;                                                              \
        o.flag(expression);                                                                        \
    }

// "numbits" is the number of state-code bits in current documents, which
// the codes themselves give; only documents of the older form use it as the
// Moore-output count, and there the later of it and "nummooreout" wins.
const std::array<Rule<MachineElement, MachineOut>, 23> machineRules{{
    {text(u"name"), MACHINE_PROPERTY(m->name = v.toString()), MACHINE_TEXT(m->name)},
    {text(u"version"), MACHINE_PROPERTY(m->version = v.toString()), MACHINE_TEXT(m->version)},
    {text(u"author"), MACHINE_PROPERTY(m->author = v.toString()), MACHINE_TEXT(m->author)},
    {text(u"description"), MACHINE_PROPERTY(m->description = v.toString()),
     MACHINE_TEXT(m->description)},
    {text(u"type"), MACHINE_PROPERTY(m->type = toInt(v)), MACHINE_INT(m->type)},
    {bounded(u"nummooreout", Bound::Count, ProjectXml::maxOutputs),
     [](MachineElement& e, QStringView v) {
         // In an older-form document the attribute that stands later wins. With numbits before
         // nummooreout, position(numbits) is the smaller, so this rule sets mooreCount and the
         // numbits rule returns; with the order swapped, this rule returns and numbits sets the
         // count. In current documents this rule always applies.
         if (e.attributes && e.version <= ProjectElements::olderFormVersion &&
             e.attributes->position(u"numbits") > e.attributes->position(u"nummooreout")) {
             return;
         }
         e.mooreCount = toInt(v);
     },
     MACHINE_INT(m->nummooreout)},
    {{u"numbits", Stream, Bound::Count, ProjectXml::maxOutputs, true},
     [](MachineElement& e, QStringView v) {
         // In current documents numbits sets nothing on reading; only its written value, the code
         // bits, remains.
         if (e.version > ProjectElements::olderFormVersion ||
             (e.attributes &&
              e.attributes->position(u"nummooreout") > e.attributes->position(u"numbits"))) {
             return;
         }
         e.mooreCount = toInt(v);
     },
     [](const MachineOut& e, Out& o) { o.integer(e.codeBits); }},
    {bounded(u"numin", Bound::Count, ProjectXml::maxEvents),
     [](MachineElement& e, QStringView v) { e.inputCount = toInt(v); }, MACHINE_INT(m->numin)},
    {bounded(u"numout", Bound::Count, ProjectXml::maxOutputs),
     [](MachineElement& e, QStringView v) { e.outputCount = toInt(v); }, MACHINE_INT(m->numout)},
    // Empty: no initial state; the writer leaves it out then.
    {bounded(u"initialstate", Bound::Code),
     [](MachineElement& e, QStringView v) { e.initialCode = v.isEmpty() ? -1 : toInt(v); },
     [](const MachineOut& e, Out& o) {
         // The code is written only for a machine that has an initial state.
         if (e.hasInitialState) {
             o.integer(e.initialCode);
         }
     }},
    {text(u"statefont"), MACHINE_PROPERTY(setFamily(m->stateFont, v)),
     MACHINE_TEXT(m->stateFont.family())},
    {text(u"statefontsize"), MACHINE_PROPERTY(setSize(m->stateFont, v)),
     MACHINE_INT(m->stateFont.pointSize())},
    {text(u"statefontweight"), MACHINE_PROPERTY(setWeight(m->stateFont, v)),
     MACHINE_INT(ProjectXml::toFileWeight(m->stateFont.weight()))},
    {text(u"statefontitalic"), MACHINE_PROPERTY(setItalic(m->stateFont, v)),
     MACHINE_FLAG(m->stateFont.style() != QFont::StyleNormal)},
    {text(u"transfont"), MACHINE_PROPERTY(setFamily(m->transFont, v)),
     MACHINE_TEXT(m->transFont.family())},
    {text(u"transfontsize"), MACHINE_PROPERTY(setSize(m->transFont, v)),
     MACHINE_INT(m->transFont.pointSize())},
    {text(u"transfontweight"), MACHINE_PROPERTY(setWeight(m->transFont, v)),
     MACHINE_INT(ProjectXml::toFileWeight(m->transFont.weight()))},
    {text(u"transfontitalic"), MACHINE_PROPERTY(setItalic(m->transFont, v)),
     MACHINE_FLAG(m->transFont.style() != QFont::StyleNormal)},
    {text(u"arrowtype"), MACHINE_PROPERTY(m->arrowtype = toInt(v)), MACHINE_INT(m->arrowtype)},
    {text(u"draw_it"), MACHINE_PROPERTY(m->draw_it = toFlag(v)), MACHINE_FLAG(m->draw_it)},
    {text(u"board"), MACHINE_PROPERTY(m->board = v.toString()), MACHINE_TEXT(m->board)},
    {text(u"initOrder"), MACHINE_PROPERTY(m->initOrder = v.toString()),
     [](const MachineOut& e, Out& o) {
         // initOrder and dirty are written only with taskFields, but they are read for any machine
         // element whose properties are taken.
         if (e.taskFields) {
             o.text(e.machine->initOrder);
         }
     }},
    {text(u"dirty"), MACHINE_PROPERTY(m->dirty = toFlag(v)),
     [](const MachineOut& e, Out& o) {
         if (e.taskFields) {
             o.flag(e.machine->dirty);
         }
     }},
}};

#undef MACHINE_FLAG
#undef MACHINE_INT
#undef MACHINE_TEXT
#undef MACHINE_PROPERTY

// The older vocabulary ("moore_outputs", "endstate", "brushcolor") is the
// streaming reader's alone: the writer no longer writes it, and the DOM
// reader reads files of the current form.
const std::array<Rule<StateElement, StateOut>, 15> stateRules{{
    {text(u"description"),
     [](StateElement& e, QStringView v) { e.state->description = v.toString(); },
     [](const StateOut& e, Out& o) { o.text(e.state->description); }},
    {bounded(u"code", Bound::Code),
     [](StateElement& e, QStringView v) {
         // hasCode is set whenever this rule runs, so with the streaming reader it is set only for
         // a state that carries a code attribute.
         e.hasCode = true;
         e.code = toInt(v);
     },
     [](const StateOut& e, Out& o) { o.integer(e.code); }},
    {text(u"moore_outputs", Stream),
     [](StateElement& e, QStringView v) {
         // Moore outputs are read here only for machines of type 0 or older-form documents, with
         // the Moore count taken from the machine element. The new object replaces the state's
         // previous one, which is freed.
         if (e.machineType == 0 || e.version <= ProjectElements::olderFormVersion) {
             auto* outputs = new IOInfoBin(3, 0);
             outputs->setText(v.toString(), e.mooreCount);
             delete e.state->mooreOutputs;
             e.state->mooreOutputs = outputs;
         }
     },
     nullptr},
    {bounded(u"xpos", Bound::Real),
     [](StateElement& e, QStringView v) { e.state->setX(toReal(v)); },
     [](const StateOut& e, Out& o) { o.real(e.state->xpos); }},
    {bounded(u"ypos", Bound::Real),
     [](StateElement& e, QStringView v) { e.state->setY(toReal(v)); },
     [](const StateOut& e, Out& o) { o.real(e.state->ypos); }},
    {bounded(u"radius", Bound::Magnitude),
     [](StateElement& e, QStringView v) { e.state->radius = toInt(v); },
     [](const StateOut& e, Out& o) { o.magnitude(e.state->radius); }},
    {text(u"endstate", Stream),
     [](StateElement& e, QStringView v) { e.state->finalstate = toFlag(v); }, nullptr},
    {text(u"brushcolor", Stream),
     [](StateElement& e, QStringView v) { e.state->brush = QBrush(toColour(v), Qt::SolidPattern); },
     nullptr},
    {text(u"pencolor"), [](StateElement& e, QStringView v) { e.state->pen.setColor(toColour(v)); },
     [](const StateOut& e, Out& o) { o.integer(int(e.state->pen.color().rgb() & 0xFFFFFFu)); }},
    // QPen leaves a negative width undefined; read it as a hairline. A
    // width from 2^15 on the pen ignores with a warning and keeps the old
    // one, so the widest it holds stands in for it.
    {bounded(u"linewidth", Bound::Magnitude),
     [](StateElement& e, QStringView v) { e.state->pen.setWidth(qBound(0, toInt(v), kWidestPen)); },
     [](const StateOut& e, Out& o) { o.magnitude(e.state->pen.width()); }},
    {text(u"finalstate"), [](StateElement& e, QStringView v) { e.state->finalstate = toFlag(v); },
     [](const StateOut& e, Out& o) { o.flag(e.state->finalstate); }},
    {text(u"high"), [](StateElement& e, QStringView v) { e.state->high = toFlag(v); },
     [](const StateOut& e, Out& o) { o.flag(e.state->high); }},
    {text(u"vartrace"), [](StateElement& e, QStringView v) { e.state->vartrace = toFlag(v); },
     [](const StateOut& e, Out& o) {
         // vartrace is written only when e.trace asks for it, but it is read whenever it is
         // present.
         if (e.trace) {
             o.flag(e.state->vartrace);
         }
     }},
    {text(u"entry_actions"),
     [](StateElement& e, QStringView v) { e.state->entry_actions = v.toString(); },
     [](const StateOut& e, Out& o) { o.text(e.state->entry_actions); }},
    {text(u"exit_actions"),
     [](StateElement& e, QStringView v) { e.state->exit_actions = v.toString(); },
     [](const StateOut& e, Out& o) { o.text(e.state->exit_actions); }},
}};

// How the writer writes one real of a transition.
#define TRANSITION_REAL(member) [](const TransitionOut& e, Out& o) { o.real(e.transition->member); }

// The end point is set while the new transition is still straight: the
// control points are laid at thirds first and replaced by the ones read
// after it.
const std::array<Rule<TransitionElement, TransitionOut>, 11> transitionRules{{
    {text(u"type"), [](TransitionElement& e, QStringView v) { e.type = toInt(v); },
     [](const TransitionOut& e, Out& o) {
         // A transition without info is written as type 0.
         const TransitionInfo* info = e.transition->info;
         o.integer(info ? info->type : 0);
     }},
    {bounded(u"xpos", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->setX(toReal(v)); },
     TRANSITION_REAL(xpos)},
    {bounded(u"ypos", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->setY(toReal(v)); },
     TRANSITION_REAL(ypos)},
    {bounded(u"endx", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->setEndX(toReal(v)); },
     TRANSITION_REAL(endx)},
    {bounded(u"endy", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->setEndY(toReal(v)); },
     TRANSITION_REAL(endy)},
    {bounded(u"c1x", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->c1x = toReal(v); },
     TRANSITION_REAL(c1x)},
    {bounded(u"c1y", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->c1y = toReal(v); },
     TRANSITION_REAL(c1y)},
    {bounded(u"c2x", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->c2x = toReal(v); },
     TRANSITION_REAL(c2x)},
    {bounded(u"c2y", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->c2y = toReal(v); },
     TRANSITION_REAL(c2y)},
    {bounded(u"straight", Bound::Real),
     [](TransitionElement& e, QStringView v) { e.transition->straight = toReal(v) != 0.0; },
     [](const TransitionOut& e, Out& o) { o.flag(e.transition->straight); }},
    {text(u"description"),
     [](TransitionElement& e, QStringView v) { e.transition->description = v.toString(); },
     [](const TransitionOut& e, Out& o) {
         // The description is written only when e.description is set.
         if (e.description) {
             o.text(e.transition->description);
         }
     }},
}};

#undef TRANSITION_REAL

// The flags go into a Condition, not into the transition; makeCondition later applies them to the
// input side.
const std::array<Rule<Condition>, 3> conditionRules{{
    {text(u"invert"), [](Condition& c, QStringView v) { c.invert = toFlag(v); },
     [](const Condition& c, Out& o) { o.flag(c.invert); }},
    {text(u"any"), [](Condition& c, QStringView v) { c.any = toFlag(v); },
     [](const Condition& c, Out& o) { o.flag(c.any); }},
    {text(u"default"), [](Condition& c, QStringView v) { c.isDefault = toFlag(v); },
     [](const Condition& c, Out& o) { o.flag(c.isDefault); }},
}};

// The arrow's start goes through setX and setY; its end is stored directly.
const std::array<Rule<GITransition>, 4> arrowRules{{
    {bounded(u"xpos", Bound::Real), [](GITransition& a, QStringView v) { a.setX(toReal(v)); },
     [](const GITransition& a, Out& o) { o.real(a.xpos); }},
    {bounded(u"ypos", Bound::Real), [](GITransition& a, QStringView v) { a.setY(toReal(v)); },
     [](const GITransition& a, Out& o) { o.real(a.ypos); }},
    {bounded(u"endx", Bound::Real), [](GITransition& a, QStringView v) { a.endx = toReal(v); },
     [](const GITransition& a, Out& o) { o.real(a.endx); }},
    {bounded(u"endy", Bound::Real), [](GITransition& a, QStringView v) { a.endy = toReal(v); },
     [](const GITransition& a, Out& o) { o.real(a.endy); }},
}};

// Parameter lists are split at "," with empty parts kept; an empty text is
// no parameter.
QStringList parameterList(QStringView text)
{
    // Example: a,,b gives three parameters with the middle one empty, and the writer joins them
    // back as a,,b.
    return text.isEmpty() ? QStringList()
                          : text.toString().split(QLatin1Char(','), Qt::KeepEmptyParts);
}

const std::array<Rule<Interface>, 5> functionRules{{
    {text(u"funName"), [](Interface& f, QStringView v) { f.funName = v.toString(); },
     [](const Interface& f, Out& o) { o.text(f.funName); }},
    {text(u"funType"), [](Interface& f, QStringView v) { f.funType = v.toString(); },
     [](const Interface& f, Out& o) { o.text(f.funType); }},
    {text(u"code"), [](Interface& f, QStringView v) { f.code = v.toString(); },
     [](const Interface& f, Out& o) { o.text(f.code); }},
    {text(u"parametername"),
     [](Interface& f, QStringView v) { f.parameterNames = parameterList(v); },
     [](const Interface& f, Out& o) { o.text(f.parameterNames.join(QLatin1Char(','))); }},
    {text(u"parametertype"),
     [](Interface& f, QStringView v) { f.parameterTypes = parameterList(v); },
     [](const Interface& f, Out& o) { o.text(f.parameterTypes.join(QLatin1Char(','))); }},
}};

// One text attribute per code element; the timer's is called "code".
const std::array<Rule<Machine>, 1> timerRules{{
    {text(u"code"),
     [](Machine& m, QStringView v) {
         // The timer's code is kept only when the machine has an interface; without one, the text
         // is dropped and an empty attribute is written.
         if (m.interface) {
             m.interface->timer.code = v.toString();
         }
     },
     [](const Machine& m, Out& o) { o.text(m.interface ? m.interface->timer.code : QString()); }},
}};
const std::array<Rule<Machine>, 1> blockRules{{
    {text(u"block"), [](Machine& m, QStringView v) { m.block = v.toString(); },
     [](const Machine& m, Out& o) { o.text(m.block); }},
}};
const std::array<Rule<Machine>, 1> settingRules{{
    {text(u"setting"), [](Machine& m, QStringView v) { m.setting = v.toString(); },
     [](const Machine& m, Out& o) { o.text(m.setting); }},
}};
const std::array<Rule<Machine>, 1> pathRules{{
    {text(u"path"), [](Machine& m, QStringView v) { m.path = v.toString(); },
     [](const Machine& m, Out& o) { o.text(m.path); }},
}};
const std::array<Rule<Machine>, 1> commandRules{{
    {text(u"command"), [](Machine& m, QStringView v) { m.command = v.toString(); },
     [](const Machine& m, Out& o) { o.text(m.command); }},
}};
const std::array<Rule<Machine>, 1> tableRules{{
    {text(u"table"), [](Machine& m, QStringView v) { m.table = v.toString(); },
     [](const Machine& m, Out& o) { o.text(m.table); }},
}};

// Maps a code element's tag to its one-rule table. Any other tag, including provider and user,
// gives null, which isCodeElement, readCode and writeCode depend on.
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
    // Example: major 2 and minor 3 give 2.3, the same kind of real that the streaming reader reads
    // from the root's version.
    const AppInfo info;
    return info.major + info.minor / 10.0;
}

bool ProjectElements::laterThanProgram(QStringView version)
{
    const qsizetype point = version.indexOf(u'.');
    bool ok = false;
    // Only the first two numeric parts count: 3.10.2 reads as major 3, minor 10. An unreadable
    // major gives false, meaning not later.
    const int major = version.left(point < 0 ? version.size() : point).trimmed().toInt(&ok);
    if (!ok) {
        return false;
    }
    int minor = 0;
    if (point >= 0) {
        const QStringView rest = version.mid(point + 1);
        const qsizetype next = rest.indexOf(u'.');
        minor = rest.left(next < 0 ? rest.size() : next).trimmed().toInt(&ok);
        // An unreadable minor counts as 0, so 3.x compares as 3.0.
        if (!ok) {
            minor = 0;
        }
    }
    const AppInfo info;
    // Compared as integers, so 2.10 is later than 2.9.
    return major > info.major || (major == info.major && minor > info.minor);
}

namespace {

const QHash<QString, QList<Attribute>>& vocabulary()
{
    // Built once on first use. zarn and zarntask share the machine table, and provider and user
    // share the function table, so each pair accepts the same attributes.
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
            // codeRules gives a table for each of these six tags, so the dereference always has a
            // target.
            h.insert(name, listOf(*codeRules(name)));
        }
        return h;
    }();
    return lists;
}

} // namespace

const QList<ProjectElements::Attribute>& ProjectElements::attributes(QStringView tag)
{
    // Asked once for every element read: a short list compared by length
    // first costs less than hashing the name.
    struct Entry
    {
        QString tag;
        const QList<Attribute>* list;
    };
    // The entries point into vocabulary()'s static hash, which is not changed after it is built,
    // so the pointers stay valid for the program's run.
    static const QList<Entry> entries = [] {
        QList<Entry> list;
        for (auto it = vocabulary().constBegin(); it != vocabulary().constEnd(); ++it) {
            list.append({it.key(), &it.value()});
        }
        return list;
    }();
    static const QList<Attribute> none;
    for (const Entry& entry : entries) {
        if (entry.tag.size() == tag.size() && entry.tag == tag) {
            return *entry.list;
        }
    }
    // An unknown tag has no attributes, so nothing is bounded or read for it.
    return none;
}

const QStringList& ProjectElements::writtenNames(const QString& tag)
{
    // For each tag, the names of attributes that have a write function, in table order; an unknown
    // tag gives the empty list.
    static const QHash<QString, QStringList> names = [] {
        QHash<QString, QStringList> h;
        for (auto it = vocabulary().constBegin(); it != vocabulary().constEnd(); ++it) {
            QStringList written;
            for (const Attribute& attribute : it.value()) {
                if (attribute.written) {
                    written.append(QString::fromUtf16(attribute.name));
                }
            }
            h.insert(it.key(), written);
        }
        return h;
    }();
    static const QStringList none;
    const auto it = names.constFind(tag);
    return it == names.constEnd() ? none : *it;
}

bool ProjectElements::checkBounds(QStringView tag, const XmlAttributes& attributes, unsigned reader,
                                  double version, QString& why)
{
    QString storage;
    QStringView text;
    for (const Attribute& attribute : ProjectElements::attributes(tag)) {
        // Only bounded attributes that this reader takes are checked, and attributes of the older
        // form only in documents of that form.
        if (attribute.bound == Bound::None || !(attribute.readers & reader) ||
            (attribute.olderFormOnly && version > olderFormVersion)) {
            continue;
        }
        const QStringView name(attribute.name);
        attributes.find(name, text, storage);
        switch (attribute.bound) {
        case Bound::None:
            break;
        case Bound::Count: {
            // Example: numin with limit maxEvents refuses -1 and maxEvents + 1.
            const int count = toInt(text);
            if (count < 0 || count > attribute.limit) {
                why = QStringLiteral("%1 %2 is outside 0..%3")
                          .arg(name)
                          .arg(count)
                          .arg(attribute.limit);
                // The first failing attribute ends the check, so why names only that one.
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
            // Reals are judged on their text by isSaneReal, so out-of-range values are refused
            // before any reader converts them.
            if (!ProjectXml::isSaneReal(text)) {
                why = QStringLiteral("%1 %2 of %3 is not a finite number within +-%4")
                          .arg(name, text, tag)
                          .arg(ProjectXml::maxMagnitude);
                return false;
            }
            break;
        case Bound::Magnitude: {
            const int value = toInt(text);
            // The comparison is done in double, so the magnitude of the most negative int is taken
            // without overflow.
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
    // The pointer lets the Moore-count rules compare attribute positions. It is cleared afterwards
    // because it points at the caller's attributes.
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
    // Transition rules need e.transition set. type lands in the element, not in the transition.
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
    // Inputs are read at the machine's input width and outputs at its output width, so the
    // machine's counts must be set before any transition's condition is made.
    IOInfoBin input = converter.toIOInfoBin(machine->numin, inputs, 1);
    const IOInfoBin output = converter.toIOInfoBin(machine->numout, outputs, 2);
    input.invert = flags.invert;
    input.setAny(flags.any);
    input.defaultCase = flags.isDefault;
    // A default case overrides the other two flags: any and invert are cleared after setAny.
    // Example: a condition read with all three set ends up as a plain default.
    if (flags.isDefault) {
        input.any = false;
        input.invert = false;
    }
    // The caller receives a newly allocated object built from the local input and output.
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
    // The streaming reader takes every function and code element anywhere. The DOM reader takes
    // them inside a task, and block also in a plain machine; a timer in a zarn, for example, is
    // refused by the DOM reader.
    return reader == Stream || inTask || tag == u"block";
}

void ProjectElements::readCode(Machine* machine, QStringView tag, const XmlAttributes& attributes,
                               unsigned reader)
{
    // Tags without code rules read nothing.
    if (const auto* rules = codeRules(tag)) {
        applyRules(*rules, *machine, attributes, reader);
    }
}

void ProjectElements::writeRoot(XmlTextWriter& out, const RootOut& root)
{
    writeRules(rootRules, root, out);
}

void ProjectElements::writeMachine(XmlTextWriter& out, const MachineOut& element)
{
    writeRules(machineRules, element, out);
}

void ProjectElements::writeState(XmlTextWriter& out, const StateOut& element)
{
    writeRules(stateRules, element, out);
}

void ProjectElements::writeTransition(XmlTextWriter& out, const TransitionOut& element)
{
    writeRules(transitionRules, element, out);
}

void ProjectElements::writeCondition(XmlTextWriter& out, const Condition& condition)
{
    writeRules(conditionRules, condition, out);
}

void ProjectElements::writeArrow(XmlTextWriter& out, const GITransition& arrow)
{
    writeRules(arrowRules, arrow, out);
}

void ProjectElements::writeFunction(XmlTextWriter& out, const Interface& function)
{
    writeRules(functionRules, function, out);
}

void ProjectElements::writeCode(XmlTextWriter& out, QStringView tag, const Machine& machine)
{
    // Tags without code rules write nothing.
    if (const auto* rules = codeRules(tag)) {
        writeRules(*rules, machine, out);
    }
}
