/*
 * Builds the logical record of a state. Its constructors set the fields. Copying clones the owned
 * Moore-output value, so each state frees only its own. Two static checks judge a code typed as
 * text against the machine type.
 */
#include "model/state.h"

#include "model/ioinfo.h"
#include "model/machine.h"

// Delegates, so a default state has no machine, code 0, no Moore outputs and every flag off.
State::State() : State(nullptr) {}

State::State(Machine* machine)
    : machine(machine), code(0), mooreOutputs(nullptr), finalstate(false), high(false),
      vartrace(false)
{
}

State::State(Machine* machine, const QString& name, const QString& description, int code,
             IOInfo* mooreOutputs, bool finalstate, const QString& entry, const QString& exit)
    : machine(machine), name(name), description(description), code(code),
      mooreOutputs(mooreOutputs), finalstate(finalstate), high(false), vartrace(false),
      entry_actions(entry), exit_actions(exit)
{
}

// Carries the same fields as the assignment below: the entry and exit code
// and the two box flags are not part of a record copy.
State::State(const State& other)
    : machine(other.machine), name(other.name), description(other.description), code(other.code),
      mooreOutputs(other.mooreOutputs ? other.mooreOutputs->clone() : nullptr),
      finalstate(other.finalstate), high(false), vartrace(false)
{
}

// The target keeps its own entry and exit code and its high and vartrace flags.
State& State::operator=(const State& other)
{
    if (this == &other)
        return *this;
    machine = other.machine;
    name = other.name;
    description = other.description;
    code = other.code;
    // The clone is made before the old value is deleted, so the state never points at a freed
    // value.
    IOInfo* copy = other.mooreOutputs ? other.mooreOutputs->clone() : nullptr;
    delete mooreOutputs;
    mooreOutputs = copy;
    finalstate = other.finalstate;
    return *this;
}

State::~State()
{
    delete mooreOutputs;
}

void State::setCode(int value)
{
    code = value;
}

QString State::codeText(int) const
{
    return QString::number(code);
}

// For type 0 the text must pass isBinaryString. Any other type needs decimal text that toInt
// reads, so "12" passes while "" or "1.5" fails.
bool State::isValidCodeText(int machineType, const QString& text)
{
    if (machineType == 0)
        return isBinaryString(text);
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

// Unlike the check above, a type other than 0 takes any text here, the empty text included.
bool State::acceptsCodeText(int machineType, const QString& text)
{
    if (machineType == 0)
        return isBinaryString(text);
    return true;
}
