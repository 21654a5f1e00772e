#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class GState;

// The pieces of C text one task source is written from, collected from one live task box
// and its task (TaskCollector) and written by TaskSourceText. The lists marked per slot,
// per signal, per state or per transition run in parallel. The state pointers point into
// the task model and are not owned: the parts are only good while the project stands as it
// was when they were collected.
class PartText : public QObject
{
    Q_OBJECT

public:
    PartText();
    ~PartText() override;

    QString taskName;
    QString includeText;
    QString taskId;
    QString uniqueName;
    QString blockCode;
    QString timerName;
    // The whole timer function under the name m<id>_timeout; empty without timer code.
    QString timerCode;
    bool highPriority;
    // The trace flag of the task's box.
    bool vartrace;
    // The task's init order; the id when the task has none.
    QString initOrder;
    QStringList events;
    QList<GState*> states;
    // Per state: the body of its entry and exit code, empty when it has none.
    QStringList entryFunctions;
    QStringList exitFunctions;
    QStringList providerPrototypes;
    QStringList providerDefines;
    QStringList userPrototypes;
    // Per signal: the calls of the slots its connections reach, joined by ";".
    QStringList userBodies;
    QStringList userReturnTypes;
    // Per signal: the body of its own stored code, written when no connection feeds it.
    QStringList userCodes;
    QStringList externProviderPrototypes;
    QStringList staticProviders;
    QStringList staticUsers;
    int initialState;
    QList<GState*> transitionStarts;
    QList<GState*> transitionEnds;
    QStringList transitionEvents;
    QStringList stateFunctionList;
};
