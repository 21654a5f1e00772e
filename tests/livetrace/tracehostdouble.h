/*
 * Implements TraceHost for the live-trace tests over the road fixture project, read from test data
 * with machine 0 made current. Every call the display makes lands in a public field: log lines,
 * errors and important lines go to lists, repaints and clears to counters, and watch rows to an
 * owned two-column tree. With holdFrames set, traceAtFrame queues its work in frameWork until
 * paintFrame runs it, so a test can look at the window before and after a frame. lit and watchRows
 * read back what the display has drawn.
 */
#pragma once

// The window as the live displays see it, with the road fixture's project:
// blink (node code 0, traced; states off and on, event evtToggle) and
// counter (node code 1, untraced; states waiting and counting).

#include "files/projectreader.h"
#include "files/serialsettings.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "services/tracehost.h"

#include <QFile>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TraceHostDouble : public TraceHost
{
public:
    TraceHostDouble()
    {
        QFile file(QStringLiteral(CORVANE_TEST_DATA "/codegen/road.zarn"));
        if (file.open(QIODevice::ReadOnly)) {
            auto* read = new Project;
            ProjectReader reader;
            if (reader.readProjectText(read, file.readAll(), true)) {
                project.reset(read);
                project->currentMachine = project->machineAt(0);
            } else {
                delete read;
            }
        }
        tree.setColumnCount(2);
        tree.setHeaderHidden(true);
        tree.setSortingEnabled(true);
    }

    // The state view counts as shown only while viewKind is 2; any other value hides it.
    bool traceStateViewShown() const override { return viewKind == 2; }
    Project* traceProject() const override { return project.get(); }
    // selection is mutable because this const override hands out a non-const pointer to it.
    Selection* traceSelection() const override { return &selection; }
    void traceRepaint() override { ++repaints; }
    // The display writes the lines of one call at once.
    void traceLog(const QString& text) override { lines << text.split(QLatin1Char('\n')); }
    void traceLogError(const QString& text) override { errors << text; }
    void traceLogImportant(const QString& text) override { important << text; }
    void traceLogClear() override
    {
        lines.clear();
        ++clears;
    }
    QTreeWidget* traceWatchTree() override { return &tree; }
    // With holdFrames, work for the frame waits in frameWork.
    void traceAtFrame(std::function<void()> work) override
    {
        if (holdFrames) {
            frameWork.push_back(std::move(work));
        } else {
            work();
        }
    }
    void paintFrame()
    {
        // The queue is taken and emptied before anything runs, so work queued by that work waits
        // for the next paintFrame.
        const std::vector<std::function<void()>> work = std::exchange(frameWork, {});
        for (const auto& run : work) {
            run();
        }
    }
    SerialSettings& traceSerialSettings() override { return serial; }
    QWidget* traceDialogParent() override { return nullptr; }

    Machine* task(int i) const { return project->machineAt(i); }
    GState* node(int i) const { return project->zarnMachine->stateAt(i); }

    // What the canvas draws lit in a machine: state names and "from->to".
    static QStringList lit(const Machine* machine)
    {
        QStringList names;
        for (const GState* state : machine->states) {
            if (state->selected && !state->deleted) {
                names << state->name;
            }
        }
        for (const GState* state : machine->states) {
            for (const GTransition* transition : state->outgoing) {
                if (transition->selected) {
                    names << transition->startState()->name + QLatin1String("->") +
                                 transition->endState()->name;
                }
            }
        }
        return names;
    }

    QStringList watchRows() const
    {
        QStringList rows;
        // Each row reads as "column 0=column 1", in the tree's current row order.
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            rows << tree.topLevelItem(i)->text(0) + QLatin1Char('=') +
                        tree.topLevelItem(i)->text(1);
        }
        return rows;
    }

    std::unique_ptr<Project> project;
    mutable Selection selection;
    QTreeWidget tree;
    SerialSettings serial;
    int viewKind = 2;
    bool holdFrames = false;
    std::vector<std::function<void()>> frameWork;
    int repaints = 0;
    int clears = 0;
    QStringList lines;
    QStringList errors;
    QStringList important;
};
