#pragma once

#include <QObject>

class Machine;

// The Task Configure dialog of a task's configurable variables, which may
// rewrite the task's code. The window makes one for each run and deletes
// it afterwards. The code editor library supplies the real one.
class TaskConfigurator : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void configure(Machine* task) = 0;
};
