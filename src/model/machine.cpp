/*
 * Keeps one state machine: its states, the hidden phantom state that starts the initial arrow, the
 * input and output name lists, and the canvas size. States and transitions are not freed while the
 * machine lives; deleteState only marks them, and adoptState and adoptTransition record every
 * object in a list plus a set, so the destructor frees each one exactly once. Name lists are read
 * with expandNameList, which also takes the compact 'base[hi..lo]' form, and written back with
 * compressNameList, which rebuilds that form. The canvas size only grows between full recomputes
 * by canvasSize, and every change is announced through newCanvasSize.
 */
#include "model/machine.h"

#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/icheck.h"
#include "model/icheckview.h"
#include "model/interfacemanager.h"
#include "model/ioinfo.h"
#include "model/modellog.h"
#include "model/project.h"
#include "model/transitioninfo.h"
#include "model/undolog.h"

#include <cmath>

namespace {

// A compact name item such as 'led[1000000000..0]' comes from files; its
// expansion is capped so that a hostile text cannot exhaust memory.
constexpr qint64 kMaxExpandedNames = 65536;

// Pads or trims list to count. New names are numbered downwards to 0, not on from k: with k = 2
// and count = 5 it appends prefix2, prefix1, prefix0. A negative count, or a count equal to k,
// leaves the list unchanged.
void fillOrCut(QStringList& list, int count, const QString& prefix)
{
    const int k = int(list.size());
    if (count > k) {
        for (int i = count - k - 1; i >= 0; --i)
            list.append(prefix + QString::number(i));
    } else if (count >= 0 && count < k) {
        list.erase(list.begin() + count, list.end());
    }
}

// Reads base[i] with i written exactly as QString::number writes it, so that
// the compact form reads back to the same names.
bool indexedName(const QString& name, QString& base, int& index)
{
    const qsizetype open = name.indexOf(QLatin1Char('['));
    // Takes the first '[' and needs at least one character before the final ']': for "led[12]"
    // open is 3, the size is 7, and digits is "12".
    if (open < 0 || !name.endsWith(QLatin1Char(']')) || name.size() - open < 3)
        return false;
    const QString digits = name.mid(open + 1, name.size() - open - 2);
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    // The round trip through QString::number rejects digit texts such as "007", "+5" or "-0",
    // which would read back differently; "-3" passes.
    if (!ok || QString::number(value) != digits)
        return false;
    // Reading a range trims its base; a base with blanks at its ends would
    // not read back as written, so such a name stays outside any range.
    const QString left = name.left(open);
    if (left != left.trimmed())
        return false;
    base = left;
    index = value;
    return true;
}

} // namespace

int maxStates()
{
    return 256;
}

int maxEvents()
{
    return 32;
}

// Scans only up to the first NUL character, which ends the test with true, so an empty text is
// also binary.
bool isBinaryString(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() == 0)
            return true;
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    return true;
}

// project is null when the parent is not a Project; the name argument only becomes the object
// name, and the name field stays empty.
Machine::Machine(QObject* parent, const char* name)
    : QObject(parent), interface(nullptr), dirty(false), project(qobject_cast<Project*>(parent)),
      name(QStringLiteral("")), version(QStringLiteral("")), type(1), nummooreout(0), numin(0),
      numout(0), stateFont(defaultFont()), transFont(defaultFont()), arrowtype(1),
      initialState(nullptr), phantomState(nullptr), initialTransition(nullptr), canvasWidth(-1),
      canvasHeight(-1), check(nullptr), draw_it(true)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    init();
}

Machine::Machine(QObject* parent, const QString& name, const QString& version,
                 const QString& author, const QString& description, int type, int nummooreout,
                 const QString& mooreOutputNames, int numin, const QString& inputNames, int numout,
                 const QString& outputNames, const QFont& stateFont, const QFont& transFont,
                 int arrowtype)
    : QObject(parent), interface(nullptr), dirty(false), project(qobject_cast<Project*>(parent)),
      name(name), version(version), author(author), description(description), type(type),
      nummooreout(nummooreout), numin(numin), numout(numout), stateFont(stateFont),
      transFont(transFont), arrowtype(arrowtype), initialState(nullptr), phantomState(nullptr),
      initialTransition(nullptr), canvasWidth(-1), canvasHeight(-1), check(nullptr), draw_it(true)
{
    init();
    // These calls replace the three counts with the sizes of the name lists they build.
    setMooreOutputNames(nummooreout, mooreOutputNames);
    setInputNames(numin, inputNames);
    setOutputNames(numout, outputNames);
}

void Machine::init()
{
    // The phantom state is never put in states; it is only the start of the initial arrow, and the
    // destructor frees it on its own.
    phantomState = new GState(this);
    interface = new InterfaceManager();
}

Machine::~Machine()
{
    // Everything still listed is ours as well, also what a reader or an undo
    // put into the lists by hand.
    for (GState* state : std::as_const(states))
        adoptState(state);
    auto adoptLists = [this](GState* state) {
        for (GTransition* t : std::as_const(state->outgoing))
            adoptTransition(t);
        for (GTransition* t : std::as_const(state->incoming))
            adoptTransition(t);
    };
    for (GState* state : std::as_const(m_ownedStates))
        adoptLists(state);
    // adoptState refuses the phantom state, so its arrows are adopted here explicitly.
    adoptLists(phantomState);

    // The current arrow may also be in the kept list; removing it there first stops it from being
    // deleted twice.
    m_keptArrows.removeAll(initialTransition);
    qDeleteAll(m_keptArrows);
    m_keptArrows.clear();
    delete initialTransition;
    initialTransition = nullptr;
    delete phantomState;
    phantomState = nullptr;
    if (interface) {
        qDeleteAll(interface->providers);
        interface->providers.clear();
        qDeleteAll(interface->users);
        interface->users.clear();
        delete interface;
        interface = nullptr;
    }

    // Transitions are freed before states, and states is emptied before the owned states are
    // freed.
    states.clear();
    initialState = nullptr;
    qDeleteAll(m_ownedTransitions);
    m_ownedTransitions.clear();
    m_ownedTransitionSet.clear();
    qDeleteAll(m_ownedStates);
    m_ownedStates.clear();
    m_ownedStateSet.clear();
}

QFont Machine::defaultFont()
{
    QFont font(QStringLiteral("Helvetica"), 8);
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    return font;
}

// The set gives fast membership tests and the list keeps the order of adoption. A null pointer,
// the phantom state or a duplicate is ignored.
void Machine::adoptState(GState* state)
{
    if (!state || state == phantomState || m_ownedStateSet.contains(state))
        return;
    m_ownedStateSet.insert(state);
    m_ownedStates.append(state);
}

void Machine::adoptTransition(GTransition* transition)
{
    if (!transition || m_ownedTransitionSet.contains(transition))
        return;
    m_ownedTransitionSet.insert(transition);
    m_ownedTransitions.append(transition);
}

// Arrows detached by deleteState are kept here until the destructor frees them.
void Machine::keepArrow(GITransition* arrow)
{
    if (arrow && !m_keptArrows.contains(arrow))
        m_keptArrows.append(arrow);
}

bool Machine::ownsState(GState* state) const
{
    return m_ownedStateSet.contains(state);
}

bool Machine::ownsTransition(GTransition* transition) const
{
    return m_ownedTransitionSet.contains(transition);
}

int Machine::stateCount() const
{
    return int(states.size());
}

// Deleted states stay in states with their deleted flag set, so stateCount includes them and this
// count leaves them out.
int Machine::liveStateCount() const
{
    int n = 0;
    for (const GState* s : states) {
        if (!s->deleted)
            ++n;
    }
    return n;
}

int Machine::liveStateCount2() const
{
    return liveStateCount();
}

GState* Machine::stateAt(int index) const
{
    return (index >= 0 && index < states.size()) ? states.at(index) : nullptr;
}

// Returns the position in states, deleted states included, or -1 when the state is absent.
int Machine::indexOfState(State* state) const
{
    for (int i = 0; i < states.size(); ++i) {
        if (static_cast<State*>(states.at(i)) == state)
            return i;
    }
    return -1;
}

GState* Machine::firstSelectedState() const
{
    for (GState* s : states) {
        if (s->selected)
            return s;
    }
    return nullptr;
}

GState* Machine::firstLiveState() const
{
    for (GState* s : states) {
        if (!s->deleted)
            return s;
    }
    return nullptr;
}

GState* Machine::stateByName(const QString& stateName) const
{
    for (GState* s : states) {
        if (!s->deleted && s->name == stateName)
            return s;
    }
    return nullptr;
}

GState* Machine::stateByCode(int value) const
{
    for (GState* s : states) {
        if (!s->deleted && s->code == value)
            return s;
    }
    return nullptr;
}

// Filters on the finalstate flag alone, in list order.
QList<GState*> Machine::finalStates() const
{
    QList<GState*> result;
    for (GState* s : states) {
        if (s->finalstate)
            result.append(s);
    }
    return result;
}

// The state becomes initial only when it is the single live state, which includes the first state
// ever added and a new state added after all the others were deleted. The old arrow is freed and a
// new one runs from the phantom state.
void Machine::setFirstLiveStateInitial(GState* state)
{
    if (state->deleted || liveStateCount() != 1)
        return;
    initialState = state;
    delete initialTransition;
    initialTransition = new GITransition(phantomState, state);
}

void Machine::growForState(GState* state, double zoom)
{
    // Keeps a 50 unit margin beyond the state's right and bottom edges.
    updateCanvasSize(int(state->xpos + state->radius + 50), int(state->ypos + state->radius + 50),
                     zoom);
}

void Machine::addState(GState* state, bool recordUndo)
{
    if (!state)
        return;
    // Appending before setFirstLiveStateInitial is required, because that test counts the new
    // state.
    states.append(state);
    adoptState(state);
    setFirstLiveStateInitial(state);
    // Undo is recorded only when a project with an undo log exists.
    if (recordUndo && project && project->undoLog)
        project->undoLog->recordStateAdd(this, state);
    growForState(state, 1.0);
}

GState* Machine::newState(const QString& stateName, const QString& stateDescription, int code,
                          IOInfo* mooreOutputs, double x, double y, int radius, double zoom,
                          const QPen& pen, bool finalstate, bool recordUndo, const QString& entry,
                          const QString& exit)
{
    auto* state = new GState(this, stateName, stateDescription, code, mooreOutputs, x, y, radius,
                             pen, finalstate, entry, exit);
    states.append(state);
    adoptState(state);
    setFirstLiveStateInitial(state);
    if (recordUndo && project && project->undoLog)
        project->undoLog->recordStateAdd(this, state);
    growForState(state, zoom);
    return state;
}

void Machine::deleteState(GState* state)
{
    if (!state)
        return;
    // Works on copies because the loops remove entries from the lists they would otherwise be
    // iterating. Only this state's lists lose the transitions; the transitions are adopted and
    // marked deleted, and stay in memory.
    const QList<GTransition*> out = state->outgoing;
    for (GTransition* t : out) {
        adoptTransition(t);
        state->outgoing.removeAll(t);
        t->deleted = true;
    }
    const QList<GTransition*> in = state->incoming;
    for (GTransition* t : in) {
        adoptTransition(t);
        state->incoming.removeAll(t);
        t->deleted = true;
    }
    state->selected = false;
    state->deleted = true;
    // Deleting the initial state leaves the machine with no initial state; its arrow is kept
    // rather than freed.
    if (initialState == state) {
        initialState = nullptr;
        keepArrow(initialTransition);
        initialTransition = nullptr;
    }
}

void Machine::updateInitialTransition()
{
    if (!initialTransition || !initialState)
        return;
    GITransition* arrow = initialTransition;
    const double cx = initialState->xpos;
    const double cy = initialState->ypos;
    // With a radius of 20, an arrow end within 25 units of the centre is left alone.
    const double distance = std::hypot(arrow->endx - cx, arrow->endy - cy);
    if (distance <= initialState->radius + 5)
        return;
    // Moves the end onto the circle and shifts the start by the same offset, so the arrow keeps
    // its length and direction.
    const QPointF p =
        circleBorderPoint(cx, cy, initialState->radius, arrow->endx, arrow->endy, 0.0);
    const double dx = p.x() - arrow->endx;
    const double dy = p.y() - arrow->endy;
    arrow->endx = p.x();
    arrow->endy = p.y();
    arrow->xpos += dx;
    arrow->ypos += dy;
}

// Returns the smallest non-negative code not used by a live state: with codes {0, 1, 3} it returns
// 2.
int Machine::firstFreeCode() const
{
    QSet<int> used;
    for (const GState* s : states) {
        if (!s->deleted)
            used.insert(s->code);
    }
    int code = 0;
    while (used.contains(code))
        ++code;
    return code;
}

// Live states get 0, 1, 2, … in list order; deleted states keep their old codes.
void Machine::renumberStates()
{
    int code = 0;
    for (GState* s : std::as_const(states)) {
        if (!s->deleted)
            s->code = code++;
    }
}

// Gives the number of binary digits of the largest live code, and 1 when there is no live state or
// the largest code is zero or negative.
int Machine::numStateCodeBits() const
{
    bool any = false;
    int largest = 0;
    for (const GState* s : states) {
        if (s->deleted)
            continue;
        if (!any || s->code > largest)
            largest = s->code;
        any = true;
    }
    if (!any || largest <= 0)
        return 1;
    // For a largest code of 5 (101): 5>>1 = 2, 5>>2 = 1 and 5>>3 = 0, which gives 3 bits.
    for (int n = 1; n <= 31; ++n) {
        if ((largest >> n) == 0)
            return n;
    }
    return 31;
}

QString Machine::stateCodeBitNames(const QString& separator) const
{
    QStringList names;
    const int bits = numStateCodeBits();
    for (int i = 0; i < bits; ++i)
        names.append(QStringLiteral("s") + QString::number(i));
    return names.join(separator);
}

bool Machine::stateCodesValid() const
{
    return true;
}

// Each dimension only grows. Stored sizes are unscaled and emitted sizes are scaled by zoom. When
// both dimensions grow there are two emissions, and the first one still carries the old height.
void Machine::updateCanvasSize(int width, int height, double zoom)
{
    if (width > canvasWidth) {
        canvasWidth = width;
        emit newCanvasSize(int(width * zoom), int(canvasHeight * zoom));
    }
    if (height > canvasHeight) {
        canvasHeight = height;
        emit newCanvasSize(int(canvasWidth * zoom), int(height * zoom));
    }
}

// Unscaled variant that emits only once, and only if something grew.
void Machine::updateCanvasSize(int width, int height)
{
    bool grew = false;
    if (width > canvasWidth) {
        canvasWidth = width;
        grew = true;
    }
    if (height > canvasHeight) {
        canvasHeight = height;
        grew = true;
    }
    if (grew)
        emit newCanvasSize(canvasWidth, canvasHeight);
}

void Machine::setCanvasSize(int width, int height)
{
    // Each dimension has a floor of 100, and the new size is emitted even when it did not change.
    canvasWidth = std::max(width, 100);
    canvasHeight = std::max(height, 100);
    emit newCanvasSize(canvasWidth, canvasHeight);
}

// Recomputes the size from scratch: it resets to 100 by 100, then grows to fit every state in
// states, deleted ones included, each with a margin of 100.
void Machine::canvasSize()
{
    setCanvasSize(0, 0);
    for (GState* s : std::as_const(states)) {
        updateCanvasSize(int(s->xpos + s->radius + 100), int(s->ypos + s->radius + 100));
        for (const GTransition* t : std::as_const(s->outgoing)) {
            // Samples the curve parameter from 0 to 0.85 in steps of 0.05.
            for (int i = 0; i < 18; ++i) {
                double x = 0.0;
                double y = 0.0;
                t->bezierPoint(i * 0.05, x, y);
                updateCanvasSize(int(x), int(y));
            }
        }
    }
    GState* p = phantomState;
    updateCanvasSize(int(p->xpos + p->radius + 100), int(p->ypos + p->radius + 100));
    // Arrows of the phantom state are fitted by their start, control points and end instead of by
    // sampling.
    for (const GTransition* t : std::as_const(p->outgoing)) {
        updateCanvasSize(int(t->xpos + 100), int(t->ypos + 100));
        updateCanvasSize(int(t->c1x + 100), int(t->c1y + 100));
        updateCanvasSize(int(t->c2x + 100), int(t->c2y + 100));
        updateCanvasSize(int(t->endx + 100), int(t->endy + 100));
    }
    updateCanvasSize(canvasWidth + 50, canvasHeight + 50, 1.0);
}

// x and y are zoomed pixels. The hit area is the square around the circle, scaled and cut to int,
// with strict edges: at zoom 2, a state at (50,50) with radius 10 takes 81 to 119 on each axis.
GState* Machine::stateAtPoint(int x, int y, double zoom) const
{
    for (GState* s : states) {
        if (s->deleted)
            continue;
        const double r = s->radius;
        if (int(zoom * (s->xpos - r)) < x && x < int(zoom * (s->xpos + r)) &&
            int(zoom * (s->ypos - r)) < y && y < int(zoom * (s->ypos + r)))
            return s;
    }
    return nullptr;
}

// Precedence follows list order: each live state is tested, then its live outgoing transitions,
// then the phantom state's arrows, then the initial arrow. Transitions are tested in model units,
// so zoom must not be zero. kind is set on every path.
GObject* Machine::objectAt(int x, int y, double zoom, ObjectKind& kind) const
{
    const double mx = x / zoom;
    const double my = y / zoom;
    for (GState* s : states) {
        if (s->deleted)
            continue;
        const double r = s->radius;
        if (int(zoom * (s->xpos - r)) < x && x < int(zoom * (s->xpos + r)) &&
            int(zoom * (s->ypos - r)) < y && y < int(zoom * (s->ypos + r))) {
            kind = ObjectKind::State;
            return s;
        }
        for (GTransition* t : std::as_const(s->outgoing)) {
            if (!t->deleted && t->contains(mx, my)) {
                kind = ObjectKind::Transition;
                return t;
            }
        }
    }
    for (GTransition* t : std::as_const(phantomState->outgoing)) {
        if (!t->deleted && t->contains(mx, my)) {
            kind = ObjectKind::Transition;
            return t;
        }
    }
    if (initialTransition && initialTransition->contains(mx, my)) {
        kind = ObjectKind::InitialArrow;
        return initialTransition;
    }
    kind = ObjectKind::None;
    return nullptr;
}

void Machine::setNumMooreOutputs(int count)
{
    nummooreout = count;
}

// Updates the input width of every transition, deleted states included. The name list is left as
// it is until fitNamesToCounts runs.
void Machine::setNumInputs(int count)
{
    for (GState* s : std::as_const(states)) {
        for (GTransition* t : std::as_const(s->outgoing)) {
            if (t->info)
                t->info->setInputBits(count);
        }
    }
    numin = count;
}

void Machine::setNumOutputs(int count)
{
    for (GState* s : std::as_const(states)) {
        for (GTransition* t : std::as_const(s->outgoing)) {
            if (t->info)
                t->info->setOutputBits(count);
        }
    }
    numout = count;
}

void Machine::setInputNames(int count, const QString& text)
{
    // Input names are split on commas only, with no range expansion. Empty text gives an empty
    // list rather than one empty name.
    inputNames = text.isEmpty() ? QStringList() : text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    fillOrCut(inputNames, count, QStringLiteral("i_"));
    // The count always follows the list, also when a negative count kept the
    // list as it was built.
    numin = int(inputNames.size());
}

void Machine::setOutputNames(int count, const QString& text)
{
    outputNames = expandNameList(text);
    fillOrCut(outputNames, count, QStringLiteral("o_"));
    numout = int(outputNames.size());
}

void Machine::setMooreOutputNames(int count, const QString& text)
{
    mooreOutputNames = expandNameList(text);
    fillOrCut(mooreOutputNames, count, QStringLiteral("s_out"));
    nummooreout = int(mooreOutputNames.size());
}

// Brings the name lists back in line with counts set directly by setNum*.
void Machine::fitNamesToCounts()
{
    fillOrCut(inputNames, numin, QStringLiteral("i_"));
    fillOrCut(outputNames, numout, QStringLiteral("o_"));
    fillOrCut(mooreOutputNames, nummooreout, QStringLiteral("s_out"));
}

namespace {

// One part of the compact form read as a range; false for a plain name.
bool nameRange(QStringView part, QStringView& base, int& hi, int& lo)
{
    // Needs a '[', then ".." after it, then ']' after that; text after the ']' is ignored.
    // "led[7..4]" gives base "led", hi 7, lo 4. An ascending range such as "a[0..3]" fails and is
    // treated as a plain name.
    const qsizetype open = part.indexOf(u'[');
    const qsizetype dots = open >= 0 ? part.indexOf(u"..", open) : -1;
    const qsizetype close = dots >= 0 ? part.indexOf(u']', dots) : -1;
    if (close < 0)
        return false;
    bool okHi = false;
    bool okLo = false;
    hi = part.mid(open + 1, dots - open - 1).toInt(&okHi, 10);
    lo = part.mid(dots + 2, close - dots - 2).toInt(&okLo, 10);
    base = part.left(open).trimmed();
    return okHi && okLo && hi >= lo;
}

// Calls take(part) for every part of the text, empty ones included.
template <typename Take> void forEachNamePart(const QString& text, Take take)
{
    // Empty text yields no parts. "a,,b" yields "a", "" and "b", and "a," yields "a" and "",
    // because start may equal the size. The walk stops as soon as take returns false.
    if (text.isEmpty())
        return;
    const QStringView view(text);
    qsizetype start = 0;
    while (start <= view.size()) {
        qsizetype end = view.indexOf(u',', start);
        if (end < 0)
            end = view.size();
        if (!take(view.mid(start, end - start)))
            return;
        start = end + 1;
    }
}

} // namespace

// "d[2..0],c" becomes d[2], d[1], d[0], c. The cap counts the names already collected, and a range
// that would pass it stays as one trimmed name.
QStringList Machine::expandNameList(const QString& text)
{
    QStringList names;
    forEachNamePart(text, [&names](QStringView part) {
        QStringView base;
        int hi = 0;
        int lo = 0;
        if (nameRange(part, base, hi, lo)) {
            // 64-bit arithmetic keeps hi - lo + 1 from overflowing when hi and lo are at the ends
            // of the int range.
            const qint64 count = qint64(hi) - qint64(lo) + 1;
            if (names.size() + count <= kMaxExpandedNames) {
                const QString prefix = base.toString();
                for (qint64 i = hi; i >= lo; --i)
                    names.append(prefix + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
                return true;
            }
            qCWarning(lcModel) << "name range too long, kept as one name:" << part;
        }
        names.append(part.trimmed().toString());
        return true;
    });
    return names;
}

// Counts without building any names and stops at the first part that takes the count past limit.
// The result is then above limit, not clamped to it.
qint64 Machine::nameListCount(const QString& text, qint64 limit)
{
    qint64 count = 0;
    forEachNamePart(text, [&count, limit](QStringView part) {
        QStringView base;
        int hi = 0;
        int lo = 0;
        count += nameRange(part, base, hi, lo) ? qint64(hi) - qint64(lo) + 1 : 1;
        return count <= limit;
    });
    return count;
}

// Runs of two or more names with the same base and indices falling by one become a range: d[3],
// d[2], d[1], x gives "d[3..1],x". Single indexed names and ascending runs stay as they are.
QString Machine::compressNameList(const QStringList& names)
{
    QStringList items;
    qsizetype i = 0;
    while (i < names.size()) {
        QString base;
        int hi = 0;
        if (indexedName(names.at(i), base, hi)) {
            int lo = hi;
            qsizetype j = i + 1;
            while (j < names.size()) {
                QString nextBase;
                int next = 0;
                if (!indexedName(names.at(j), nextBase, next) || nextBase != base ||
                    qint64(next) != qint64(lo) - 1)
                    break;
                lo = next;
                ++j;
            }
            if (j - i >= 2) {
                items.append(base + QLatin1Char('[') + QString::number(hi) + QStringLiteral("..") +
                             QString::number(lo) + QLatin1Char(']'));
                i = j;
                continue;
            }
        }
        items.append(names.at(i));
        ++i;
    }
    return items.join(QLatin1Char(','));
}

QString Machine::inputNamesText() const
{
    return compressNameList(inputNames);
}

QString Machine::inputNamesText2(int) const
{
    return inputNamesText();
}

QString Machine::outputNamesText() const
{
    return compressNameList(outputNames);
}

QString Machine::mooreOutputNamesText() const
{
    return compressNameList(mooreOutputNames);
}

// Splits the compressed text, so a range item yields one entry such as "d[3..1]();". After the
// input entries come the function names of every provider and then every user.
QStringList Machine::actionFunctionNames() const
{
    QStringList names;
    const QString events = inputNamesText();
    if (!events.isEmpty()) {
        const QStringList parts = events.split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (const QString& part : parts)
            names.append(part + QStringLiteral("();"));
    }
    if (interface) {
        for (const Interface* f : std::as_const(interface->providers))
            names.append(f->funName);
        for (const Interface* f : std::as_const(interface->users))
            names.append(f->funName);
    }
    return names;
}

QString Machine::asyncOutputNamesText(const QString& separator) const
{
    QString text = mooreOutputNamesText();
    // Names "a,b" with separator "," become "_asynca,_asyncb".
    text.replace(QLatin1Char(','), separator + QStringLiteral("_async"));
    return QStringLiteral("_async") + text;
}

// Collects clones of the distinct input conditions on live transitions of live states. For type 2
// the clones go straight into list; otherwise they are merged into ranges and the clones are
// deleted. clear() does not delete what list held before, so a caller that reuses a list must free
// its entries first.
void Machine::collectInputConditions(QList<IOInfo*>& list) const
{
    list.clear();
    QList<IOInfo*> work;
    QList<IOInfo*>& target = (type == 2) ? list : work;
    for (const GState* s : states) {
        if (s->deleted)
            continue;
        for (const GTransition* t : s->outgoing) {
            if (t->deleted || !t->info || !t->info->input)
                continue;
            if (!IOInfo::containsValue(target, t->info->input))
                target.append(t->info->input->clone());
        }
    }
    if (type != 2) {
        IOInfo::mergeValueRanges(work, list, false);
        qDeleteAll(work);
    }
}

void Machine::resetMarks()
{
    for (GState* s : std::as_const(states))
        s->marked = false;
}

// Stores the check, connects its finished notice, runs the check on this machine, then shows the
// check's dialog if it has one.
void Machine::runIntegrityCheck(ICheck* icheck)
{
    if (!icheck)
        return;
    check = icheck;
    icheck->connectFinished(this);
    icheck->check(this);
    if (icheck->dialog)
        icheck->dialog->showDialog();
}

// Clears the marked flag on every state, disconnects the stored connection and asks for a repaint.
void Machine::checkFinished(int)
{
    resetMarks();
    if (check)
        disconnect(checkConnection);
    emit repaint();
}
