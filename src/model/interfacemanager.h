#pragma once

#include "model/interface.h"

#include <QList>
#include <QObject>

// A task's interface. The Interface objects in the lists belong to the task
// machine, which frees them; this class releases only its lists.
class InterfaceManager : public QObject
{
    Q_OBJECT

public:
    InterfaceManager();
    ~InterfaceManager() override;

    Interface timer;
    QList<Interface*> providers;
    QList<Interface*> users;
};
