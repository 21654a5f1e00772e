#include "shell/commands/edit.h"

#include "files/projectwriter.h"
#include "files/xmlhandler.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"

#include <QDomDocument>
#include <QTextStream>

Edit::Edit(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

Edit::~Edit() = default;

bool Edit::copy(Selection*, Project* project, Machine* machine, QString& text)
{
    if (!project || !machine)
        return false;
    const QDomDocument document = ProjectWriter::toDragDocument(project, true);
    QString written;
    QTextStream stream(&written, QIODevice::WriteOnly);
    document.save(stream, 1);
    stream.flush();
    text = written;
    return true;
}

void Edit::deleteSelection(Selection* selection, Machine* machine)
{
    if (!selection || !machine)
        return;
    // Copies: the selection lists are emptied at the end, and deselecting
    // while walking them would change them under the loops.
    const QList<GState*> states = selection->selectedStates();
    const QList<GTransition*> transitions = selection->selectedTransitions();
    if (machine->project && machine->project->undoLog)
        machine->project->undoLog->recordDelete(states, transitions);

    for (GTransition* transition : transitions)
        markTransitionDeleted(transition ? transition->startState() : nullptr, transition);

    for (GState* state : states) {
        if (!state)
            continue;
        if (machine->initialState == state) {
            // Undo records made earlier may still name the arrow: the
            // machine keeps it instead of freeing it here.
            machine->keepArrow(machine->initialTransition);
            machine->initialTransition = nullptr;
        }
        machine->deleteState(state);
    }
    // Every listed object is unselected by now, so taking them out of the
    // lists changes no flag.
    for (GTransition* transition : transitions)
        selection->selectTransition(transition, false);
    for (GState* state : states)
        selection->selectState(state, false);
}

bool Edit::paste(int, Project* project, bool enabled, const QString& text)
{
    if (!project || !enabled || text.isEmpty())
        return false;
    XMLHandler handler(project, nullptr, false, false);
    return handler.parse(text.toUtf8());
}
