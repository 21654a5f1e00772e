#pragma once

#include <QMetaObject>
#include <QString>

class Machine;

// What the integrity check needs of its result dialog and of the window it
// belongs to. The dialog lives with the widgets; the check talks to it only
// through this interface, so the model builds without them. Every operation
// does nothing unless a view overrides it.
class ICheckView
{
public:
    virtual ~ICheckView();

    // The five pass-or-fail pictures.
    virtual void setConditionsResult(bool passed);
    virtual void setInitialStateResult(bool passed);
    virtual void setFinalStateResult(bool passed);
    virtual void setDeadlocksResult(bool passed);
    virtual void setStateCodesResult(bool passed);

    // The four shares as percentage texts; completeness may be switched off.
    virtual void setCompletenessText(const QString& text);
    virtual void setCompletenessEnabled(bool enabled);
    virtual void setStatesReachableText(const QString& text);
    virtual void setFinalStatesReachableText(const QString& text);
    virtual void setTransitionsConnectedText(const QString& text);

    virtual void setProtocol(const QString& text);

    // A progress indicator for one run: begun, stepped, ended.
    virtual void beginProgress(const QString& label, const QString& cancelText, int minimum,
                               int maximum);
    virtual void setProgressValue(int value);
    virtual void setProgressLabel(const QString& label);
    virtual void endProgress();

    // Cursor and repaint of the owning window.
    virtual void setWaitCursor();
    virtual void setArrowCursor();
    virtual void repaintWindow();

    // Shows the result without blocking.
    virtual void showDialog();

    // Connects the dialog's finished(int) to the task's checkFinished(int).
    virtual QMetaObject::Connection connectFinished(Machine* task);
};
