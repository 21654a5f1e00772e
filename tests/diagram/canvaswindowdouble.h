/*
 * Answers the canvas's questions about the main window from plain public fields that a test sets
 * beforehand. It also logs each request the canvas makes as one line of text in `calls`, so a test
 * can compare the exact sequence. The add requests for states, tasks, transitions and connections
 * return `answer`, while `dragSelection` always returns false. Transition and connection requests
 * also keep their end coordinates in `lastGeometry`. Errors collect in `errors`, and each
 * framework check bumps `frameworkChecks` before returning `frameworkFits`.
 */
#pragma once

#include "diagram/canvaswindow.h"
#include "files/options.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "projectwindowdouble.h"

#include <QList>
#include <QPointF>
#include <QSize>
#include <QStringList>

class Project;

// Stands in for the main window as the canvas sees it: answers with the
// fields below and counts the calls the canvas makes.
class CanvasWindowDouble : public ProjectWindowCalls<CanvasWindow>
{
public:
    Project* canvasProject() const override { return project; }
    ViewKind canvasViewKind() const override { return viewKind; }
    // Returns a pointer into the double itself, so options a test fills in before the call are
    // what the canvas reads, and the pointer stays valid as long as the double does.
    Options* canvasOptions() override { return &options; }
    QSize centralViewSize() const override { return central; }
    QWidget* dialogParent() override { return parent; }
    void canvasLogError(const QString& text) override { errors.append(text); }
    double canvasZoom() const override { return zoom; }
    bool checkMachineFramework() override
    {
        ++frameworkChecks;
        return frameworkFits;
    }

    // The canvas's requests, each written down as a line of text; the
    // editing requests answer `answer` (true: the companion added).
    CanvasMode canvasInputMode() const override { return mode; }
    // Changes what `canvasInputMode` answers from now on and logs the mode as its integer value,
    // so a test sees both the new state and the request.
    void setMode(CanvasMode m) override
    {
        mode = m;
        calls << QString("setMode %1").arg(int(m));
    }
    void showCanvasPosition(double x, double y) override { position = QPointF(x, y); }
    // Shared recorder for the five context-menu requests: the menu's name goes into `calls` and
    // its screen point into `menuAt`, so only the most recent menu's point survives.
    void menu(const char* name, const QPoint& at)
    {
        calls << name;
        menuAt = at;
    }
    void showContextState(const QPoint& at) override { menu("showContextState", at); }
    void showContextComponent(const QPoint& at) override { menu("showContextComponent", at); }
    void showContextTrans(const QPoint& at) override { menu("showContextTrans", at); }
    void showContextZarn(const QPoint& at) override { menu("showContextZarn", at); }
    void showContext(const QPoint& at) override { menu("showContext", at); }
    // Logs "dragSelection copy" or "dragSelection move" and answers false whatever `answer` holds.
    bool dragSelection(bool copy) override
    {
        calls << QString("dragSelection %1").arg(copy ? "copy" : "move");
        return false;
    }
    bool canvasAddState(double x, double y) override
    {
        // QString::arg(double) uses its default format, so a request at 100.0, 50.0 is logged as
        // "addState 100 50".
        calls << QString("addState %1 %2").arg(x).arg(y);
        return answer;
    }
    bool canvasAddTask(double x, double y) override
    {
        calls << QString("addTask %1 %2").arg(x).arg(y);
        return answer;
    }
    void machineNew() override { calls << "machineNew"; }
    bool canvasAddTransition(GState* start, GState* end, const GTransition& geometry) override
    {
        // Reads the names of both states, so the canvas must pass non-null start and end here.
        calls << QString("addTransition %1 %2").arg(start->name, end->name);
        // Replaces the whole list with four values in the order xpos, ypos, endx, endy; the
        // control points of the geometry are not kept.
        lastGeometry = {geometry.xpos, geometry.ypos, geometry.endx, geometry.endy};
        return answer;
    }
    bool canvasAddConnection(GState* start, GState* end, const GTransition& geometry) override
    {
        calls << QString("addConnection %1 %2").arg(start->name, end->name);
        lastGeometry = {geometry.xpos, geometry.ypos, geometry.endx, geometry.endy};
        return answer;
    }
    void canvasEditState(GState* state) override { calls << "editState " + state->name; }
    void canvasEditTransition(GTransition*) override { calls << "editTransition"; }
    void canvasEditConnection(GTransition*) override { calls << "editConnection"; }
    void taskConf(GState* box) override { calls << "taskConf " + box->name; }
    void boardConf(GState* box) override { calls << "boardConf " + box->name; }
    void connectionView() override { calls << "connectionView"; }

    Options options;
    Project* project = nullptr;
    ViewKind viewKind = ViewKind::States;
    QSize central = QSize(400, 300);
    CanvasMode mode = CanvasMode::Select;
    bool answer = true;
    QPointF position;
    // Where the last context menu opened, on the screen.
    QPoint menuAt;
    // Requests in arrival order; the double never clears this list, so a test that wants a fresh
    // log must clear it itself.
    QStringList calls;
    // Empty until the first transition or connection request arrives.
    QList<double> lastGeometry;
    QWidget* parent = nullptr;
    QStringList errors;
    double zoom = 1.0;
    // Incremented once per `checkMachineFramework` call, even when the check fails.
    int frameworkChecks = 0;
    bool frameworkFits = true;
};
