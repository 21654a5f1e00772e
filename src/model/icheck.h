#pragma once

#include <QSet>
#include <QString>

class DisplaySettings;
class GState;
class ICheckView;
class Machine;

// The integrity check of one task: five pass-or-fail results, four shares
// and a text protocol, shown through its view. A run clears the marks of the
// task's states and marks the states it has findings for; closing the view
// clears them again (Machine::checkFinished).
class ICheck
{
public:
    // Takes over the view (may be null: the results then go nowhere). The
    // window that owns the check deletes it before its own children go.
    explicit ICheck(ICheckView* dialog);
    ICheck(const ICheck&) = delete;
    ICheck& operator=(const ICheck&) = delete;
    virtual ~ICheck();

    // Runs every check on the task and fills the view; -1 for a null task.
    virtual int check(Machine* task);
    virtual bool noCheck(Machine* task);
    virtual bool unambiguousConditions(Machine* task, const DisplaySettings* settings);
    virtual bool hasInitialState(Machine* task);
    virtual bool hasFinalState(Machine* task);
    virtual bool noDeadlocks(Machine* task);
    virtual bool unambiguousStateCodes(Machine* task);
    virtual double completeness(Machine* task);
    virtual double statesReachable(Machine* task);
    virtual double finalStatesReachable(Machine* task);
    virtual double transitionsConnected(Machine* task);

    // Whether current can be reached from target along live transitions.
    bool reaches(Machine* task, GState* target, GState* current, QSet<GState*>& visited) const;

    void connectFinished(Machine* task);
    void disconnectFinished(Machine* task);

    // share x 100, rounded, followed by "%".
    static QString percentText(double share);

    // Values read from files bound the work: beyond this many input bits or
    // state-code bits nothing is enumerated and the property fails.
    static constexpr int maxEnumeratedBits = 16;
    static const char* const tooLargeText;
    static const char* const unusedCodesTooLargeText;

    ICheckView* dialog;
    QString protocol;

private:
    ICheckView* view() const;
};
