/*
 * Runs the integrity checks of a task machine and reports them through an ICheckView. check()
 * calls each property in a fixed order, steps the view's progress from 0 to 5 and hands over the
 * text protocol at the end. Each property method appends its own lines to the shared protocol
 * string and may set the marked flag of states it has findings for; check() clears both first.
 * Deleted states and transitions are skipped throughout, and the phantom state is treated as the
 * holder of transitions without a start state, not as a real start.
 */
#include "model/icheck.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/icheckview.h"
#include "model/ioinfo.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/modellog.h"
#include "model/transitioninfo.h"
#include "model/valueconverter.h"

#include <QList>
#include <QObject>

const char* const ICheck::tooLargeText = "  not checked: the task is too large\n";
const char* const ICheck::unusedCodesTooLargeText =
    "Unused state codes: not checked: the task is too large\n";

namespace {

// Non-deleted outgoing transitions of a state, in the order of its outgoing list, as a fresh list
// on each call.
QList<GTransition*> liveOutgoing(const GState* state)
{
    QList<GTransition*> live;
    for (GTransition* t : state->outgoing) {
        if (!t->deleted)
            live.append(t);
    }
    return live;
}

// A transition with no info gives an empty label, so protocol lines never dereference a null info.
QString conditionLabel(const GTransition* t, const Machine* task, const DisplaySettings* settings)
{
    return t->info ? t->info->label(task, settings) : QString();
}

} // namespace

ICheck::ICheck(ICheckView* dialog) : dialog(dialog) {}

ICheck::~ICheck()
{
    delete dialog;
    dialog = nullptr;
}

ICheckView* ICheck::view() const
{
    // One do-nothing view shared by every check that has no dialog, so the run code calls the view
    // without null tests; it lives until program exit.
    static ICheckView silent;
    return dialog ? dialog : &silent;
}

QString ICheck::percentText(double share)
{
    // Rounds half up by adding 0.5 before truncating: a share of 0.666 gives 67.1, so "67%"; 0.125
    // gives exactly 13.
    return QString::number(int(share * 100 + 0.5)) + QLatin1Char('%');
}

void ICheck::connectFinished(Machine* task)
{
    if (!task)
        return;
    // A second run before the dialog was closed must not connect twice.
    QObject::disconnect(task->checkConnection);
    // With the silent view this stores a default-constructed connection, which a later disconnect
    // ignores.
    task->checkConnection = view()->connectFinished(task);
}

void ICheck::disconnectFinished(Machine* task)
{
    if (!task)
        return;
    QObject::disconnect(task->checkConnection);
    task->checkConnection = QMetaObject::Connection();
}

int ICheck::check(Machine* task)
{
    if (!task)
        return -1;
    ICheckView* v = view();
    // The range 0 to 5 matches the setProgressValue steps below; the last step is reached before
    // the final two shares are computed.
    v->beginProgress(QObject::tr("Checking machine..."), QObject::tr("Cancel"), 0, 5);

    v->setProgressValue(0);
    v->setProgressLabel(QObject::tr("Check unambiguous conditions"));
    // Clearing the protocol and the marks first means each run reports only its own findings.
    protocol.clear();
    task->resetMarks();
    v->setWaitCursor();

    protocol += QStringLiteral("Check: unambiguous conditions..\n");
    // Settings are null here, so condition labels are built without display settings.
    v->setConditionsResult(unambiguousConditions(task, nullptr));

    v->setProgressValue(1);
    v->setProgressLabel(QObject::tr("Check deadlocks"));
    v->setInitialStateResult(hasInitialState(task));
    v->setFinalStateResult(hasFinalState(task));
    protocol += QStringLiteral("Check: deadlocks..\n");
    v->setDeadlocksResult(noDeadlocks(task));

    v->setProgressLabel(QObject::tr("Check completeness"));
    v->setProgressValue(2);
    protocol += QStringLiteral("Check: completeness..\n");
    // Completeness is computed for every task type, so its protocol lines and incomplete marks
    // appear even when the view hides the figure below.
    const QString completenessText = percentText(completeness(task));

    v->setProgressValue(3);
    v->setProgressLabel(QObject::tr("Check state codes"));
    // For task type 2 the completeness figure is blanked and disabled in the view.
    if (task->type == 2) {
        v->setCompletenessText(QString());
        v->setCompletenessEnabled(false);
    } else {
        v->setCompletenessEnabled(true);
        v->setCompletenessText(completenessText);
    }
    protocol += QStringLiteral("Check: unambiguous state codes..\n");
    v->setStateCodesResult(unambiguousStateCodes(task));

    v->setProgressValue(4);
    v->setProgressLabel(QObject::tr("Check reachable states"));
    protocol += QStringLiteral("Check: states reachable..\n");
    const double reachable = statesReachable(task);
    v->setProgressValue(5);
    v->setStatesReachableText(percentText(reachable));

    protocol += QStringLiteral("Check: end states reachable..\n");
    v->setFinalStatesReachableText(percentText(finalStatesReachable(task)));

    protocol += QStringLiteral("Check: connections..\n");
    v->setTransitionsConnectedText(percentText(transitionsConnected(task)));

    v->setArrowCursor();
    v->repaintWindow();
    v->setProtocol(protocol);
    qCDebug(lcModel).noquote() << "Protocol:";
    qCDebug(lcModel).noquote() << protocol;
    qCDebug(lcModel).noquote() << "End Protocol";

    v->endProgress();
    // Always 0 once a task was given.
    return 0;
}

bool ICheck::noCheck(Machine*)
{
    // The base implementation always answers false.
    return false;
}

bool ICheck::unambiguousConditions(Machine* task, const DisplaySettings* settings)
{
    bool result = true;
    for (GState* s : std::as_const(task->states)) {
        if (s->deleted)
            continue;
        protocol += QStringLiteral("  checking state: ") + s->name;
        const QList<GTransition*> live = liveOutgoing(s);
        // Each unordered pair of live transitions is tested once, since j starts after i; three
        // mutually overlapping conditions yield three reported pairs.
        for (qsizetype i = 0; i < live.size(); ++i) {
            for (qsizetype j = i + 1; j < live.size(); ++j) {
                if (!TransitionInfo::conditionsOverlap(live.at(i)->info, live.at(j)->info))
                    continue;
                s->marked = true;
                protocol += QStringLiteral(" ambiguous condition ") +
                            conditionLabel(live.at(i), task, settings) + QStringLiteral("<->") +
                            conditionLabel(live.at(j), task, settings) + QLatin1Char(' ');
                result = false;
            }
        }
        // Every live state gets one protocol line, with or without findings.
        protocol += QLatin1Char('\n');
    }
    return result;
}

bool ICheck::hasInitialState(Machine* task)
{
    return task->initialState != nullptr;
}

bool ICheck::hasFinalState(Machine* task)
{
    for (const GState* s : std::as_const(task->states)) {
        if (!s->deleted && s->finalstate)
            return true;
    }
    return false;
}

bool ICheck::noDeadlocks(Machine* task)
{
    // Every live state starts as a deadlock candidate; the backward walk removes each state that
    // has a path to a final state.
    QSet<GState*> remaining;
    for (GState* s : std::as_const(task->states)) {
        if (!s->deleted)
            remaining.insert(s);
    }
    // Backwards from every final state; what is never met cannot end.
    QList<GState*> work = task->finalStates();
    QSet<GState*> visited;
    // The work list grows while it is read by index, giving a breadth-first walk; a state may be
    // appended several times, but only its first visit expands its incoming transitions.
    for (qsizetype next = 0; next < work.size(); ++next) {
        GState* s = work.at(next);
        if (!visited.contains(s)) {
            visited.insert(s);
            for (const GTransition* t : std::as_const(s->incoming)) {
                if (t->deleted || !t->start)
                    continue;
                GState* from = t->startState();
                // Self-loops add nothing, and transitions from the phantom state have no real
                // start.
                if (from->deleted || from == task->phantomState || from == s)
                    continue;
                work.append(from);
            }
        }
        remaining.remove(s);
    }
    // With no final states every live state remains, so any task with a live state fails; a task
    // with none passes.
    return remaining.isEmpty();
}

bool ICheck::unambiguousStateCodes(Machine* task)
{
    bool result = true;
    const QList<GState*>& states = task->states;
    QSet<int> usedCodes;
    // Codes are compared only against later states, so a code shared by three states is reported
    // for the pairs (1,2), (1,3) and (2,3).
    for (qsizetype i = 0; i < states.size(); ++i) {
        const GState* s = states.at(i);
        if (s->deleted) {
            // A deleted state still adds an empty protocol line.
            protocol += QLatin1Char('\n');
            continue;
        }
        // Only codes of live states count as used for the unused-code list below.
        usedCodes.insert(s->code);
        protocol += QStringLiteral("  checking state: ") + s->name;
        for (qsizetype j = i + 1; j < states.size(); ++j) {
            const GState* other = states.at(j);
            if (other->deleted || other->code != s->code)
                continue;
            protocol += QStringLiteral(" Code ") + s->codeText() +
                        QStringLiteral(" also used for state ") + other->name;
            result = false;
        }
        protocol += QLatin1Char('\n');
    }

    const int bits = task->numStateCodeBits();
    if (bits > maxEnumeratedBits) {
        // 2^bits codes are too many to list; a code near 2^30 read from a
        // file would otherwise stall the run.
        protocol += QLatin1String(unusedCodesTooLargeText);
        // This fails the property even when every code was unique.
        return false;
    }
    const ValueConverter converter;
    bool listed = false;
    // With bits at most 16 the shift stays within int; bits = 3 enumerates codes 0 to 7.
    const int count = 1 << bits;
    for (int code = 0; code < count; ++code) {
        if (usedCodes.contains(code))
            continue;
        if (!listed)
            protocol += QStringLiteral("Unused state codes:");
        listed = true;
        // Each unused code is written by intToBinary at the state-code width.
        protocol += QLatin1Char(' ') + converter.intToBinary(code, bits);
    }
    if (listed)
        protocol += QLatin1Char('\n');
    return result;
}

double ICheck::completeness(Machine* task)
{
    // A count below two from liveStateCount2() makes the task fully complete.
    if (task->liveStateCount2() < 2)
        return 1.0;
    // A negative input count is treated as zero input bits, giving n = 1 value per state.
    const int bits = std::max(task->numin, 0);
    if (bits > maxEnumeratedBits) {
        // 2^31 and 2^32 do not fit the count, and 2^17 values per state are
        // already more than a run should take.
        protocol += QLatin1String(tooLargeText);
        return 0.0;
    }
    // n is the number of input values each state must handle; 64-bit counts keep total from
    // overflowing across many states.
    const qint64 n = qint64(1) << bits;
    qint64 total = 0;
    qint64 counted = 0;
    for (GState* s : std::as_const(task->states)) {
        if (s->deleted)
            continue;
        protocol += QStringLiteral("  checking state:  ") + s->name;
        qint64 covered = 0;
        // A default or any condition covers every input value, and such a state is never marked.
        if (s->hasDefaultCondition() || s->hasAnyCondition()) {
            covered = n;
        } else {
            // A state with no live transitions keeps covered at 0 and is marked incomplete.
            const int live = s->countLiveOutgoing();
            if (live == 1) {
                const GTransition* first = liveOutgoing(s).constFirst();
                // With one transition, coverage is its input's own value count, which passes only
                // if it equals n; a transition without an input counts 0.
                covered =
                    (first->info && first->info->input) ? first->info->input->valueCount() : 0;
            } else if (live >= 2) {
                // With two or more, each input value i from 0 to n-1 is wrapped as an IOInfoBin
                // and fed to nextState; a value counts when it leads to a state other than the
                // phantom.
                for (qint64 i = 0; i < n; ++i) {
                    IOInfoBin value(1, int(i), bits, 0);
                    const GState* end = s->nextState(&value, nullptr);
                    if (end && end != task->phantomState)
                        ++covered;
                }
            }
            if (covered != n) {
                s->marked = true;
                protocol += QStringLiteral(" incomplete ");
            }
        }
        protocol += QLatin1Char('\n');
        ++counted;
        total += covered;
    }
    // Covered values over all values of all live states: with n = 4 and two states covering 4 and
    // 2, the result is 6 / 8 = 0.75, shown as "75%".
    return double(total) / (double(counted) * double(n));
}

bool ICheck::reaches(Machine* task, GState* target, GState* current, QSet<GState*>& visited) const
{
    if (!target || !current)
        return false;
    // A state reaches itself, so the initial state always counts as reachable.
    if (current == target)
        return true;
    // Depth first along incoming transitions, with an explicit stack so that
    // a long chain of states cannot exhaust the call stack.
    QList<GState*> stack{current};
    // The search fills visited; a set reused across queries would hide its states from later
    // searches, so callers pass a fresh one each time.
    visited.insert(current);
    while (!stack.isEmpty()) {
        GState* s = stack.takeLast();
        for (const GTransition* t : std::as_const(s->incoming)) {
            if (t->deleted || !t->start)
                continue;
            GState* from = t->startState();
            // Phantom and deleted start states end a path, and a visited state is never pushed
            // twice.
            if (from == task->phantomState || from->deleted || visited.contains(from))
                continue;
            // The target is checked when discovered, so the search stops before pushing it.
            if (from == target)
                return true;
            visited.insert(from);
            stack.append(from);
        }
    }
    return false;
}

double ICheck::statesReachable(Machine* task)
{
    // No live states count as fully reachable; without an initial state the share is 0 and no
    // state is marked.
    if (task->liveStateCount() == 0)
        return 1.0;
    if (!task->initialState)
        return 0.0;
    int reachable = 0;
    int unreachable = 0;
    for (GState* s : std::as_const(task->states)) {
        if (s->deleted)
            continue;
        protocol += QStringLiteral("  checking state:  ") + s->name;
        QSet<GState*> visited;
        // reaches walks backwards from s, so this asks whether s can be reached forwards from the
        // initial state.
        if (reaches(task, task->initialState, s, visited)) {
            ++reachable;
        } else {
            ++unreachable;
            s->marked = true;
            protocol += QStringLiteral(" unreachable ");
        }
        protocol += QLatin1Char('\n');
    }
    // For example, 3 of 4 live states reachable gives 0.75.
    return double(reachable) / double(reachable + unreachable);
}

double ICheck::finalStatesReachable(Machine* task)
{
    // Without final states the share is full; unlike statesReachable this writes no protocol and
    // marks no state.
    if (task->liveStateCount() == 0 || !hasFinalState(task))
        return 1.0;
    if (!task->initialState)
        return 0.0;
    int reachable = 0;
    int unreachable = 0;
    for (GState* s : std::as_const(task->states)) {
        if (s->deleted || !s->finalstate)
            continue;
        QSet<GState*> visited;
        if (reaches(task, task->initialState, s, visited))
            ++reachable;
        else
            ++unreachable;
    }
    return double(reachable) / double(reachable + unreachable);
}

double ICheck::transitionsConnected(Machine* task)
{
    int connected = 0;
    int unconnected = 0;
    for (GState* s : std::as_const(task->states)) {
        if (s->deleted) {
            protocol += QLatin1Char('\n');
            continue;
        }
        protocol += QStringLiteral("  checking state: ") + s->name;
        for (const GTransition* t : std::as_const(s->outgoing)) {
            // A deleted transition is gone for the user: it neither counts
            // nor shows up as unconnected.
            if (t->deleted)
                continue;
            // A live transition with no end state counts as unconnected and is listed by its input
            // label.
            if (t->end) {
                ++connected;
            } else {
                ++unconnected;
                protocol += QLatin1Char(' ') + (t->info ? t->info->inputLabel(task) : QString()) +
                            QStringLiteral(" not connected ");
            }
        }
        protocol += QLatin1Char('\n');
    }
    // Transitions hanging from the phantom state have no start state, so each live one counts as
    // unconnected.
    protocol += QStringLiteral("  transitions without start state: ");
    if (task->phantomState) {
        for (const GTransition* t : std::as_const(task->phantomState->outgoing)) {
            if (t->deleted)
                continue;
            ++unconnected;
            protocol += QLatin1Char(' ') + (t->info ? t->info->inputLabel(task) : QString());
        }
    }
    protocol += QLatin1Char('\n');
    // A task with no live transitions counts as fully connected.
    if (connected + unconnected == 0)
        return 1.0;
    return double(connected) / double(connected + unconnected);
}
