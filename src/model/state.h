#pragma once

#include <QString>

class IOInfo;
class Machine;

// The logical record of a state. The state owns its Moore-output value;
// copies carry a clone of it.
class State
{
public:
    State();
    explicit State(Machine* machine);
    State(Machine* machine, const QString& name, const QString& description, int code,
          IOInfo* mooreOutputs, bool finalstate, const QString& entry, const QString& exit);
    State(const State& other);
    State& operator=(const State& other);
    ~State();

    void setCode(int code);
    // The code as decimal text; machineType -1 stands for the type of the
    // state's machine (the text does not depend on it).
    QString codeText(int machineType = -1) const;

    static bool isValidCodeText(int machineType, const QString& text);
    static bool acceptsCodeText(int machineType, const QString& text);

    Machine* machine;
    QString name;
    QString description;
    int code;
    IOInfo* mooreOutputs;
    bool finalstate;
    bool high;
    bool vartrace;
    QString entry_actions;
    QString exit_actions;
};
