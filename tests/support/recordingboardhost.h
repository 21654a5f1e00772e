/*
 * Records, for board-command tests, what those commands asked of their window, and answers with
 * values a test sets beforehand. Each BoardHost call is appended to a list or bumps a counter, so
 * a test can check order and count afterwards. The answers (saveAnswer, frameworkAnswer,
 * makeTrustAnswer, trustAnswer) are plain fields, read when the call comes. fileSave reads
 * project, so a test that wants the changed flag cleared sets project first; QuietServiceHost
 * drops every line it is given.
 */
#pragma once

// A BoardHost that records what the board commands asked of their window and answers as a
// test sets it up.
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/boardhost.h"
#include "services/servicehost.h"

#include <QPair>
#include <QStringList>
#include <QUrl>

class RecordingBoardHost : public BoardHost
{
public:
    // The three log levels share one list and are told apart by prefix, so a test reads e.g. "red:
    // failed" in the order written.
    void log(const QString& text) override { lines << QStringLiteral("plain: ") + text; }
    void logError(const QString& text) override { lines << QStringLiteral("red: ") + text; }
    void logImportant(const QString& text) override { lines << QStringLiteral("green: ") + text; }
    void showCleanOutput() override
    {
        // Clearing drops every line logged so far; outputCleared still shows that it happened.
        lines.clear();
        ++outputCleared;
    }
    void sbMessage(const QString& text, int milliseconds) override
    {
        // Text and duration are kept together: a call with "Saved" and 2000 records "Saved
        // (2000)".
        status << QStringLiteral("%1 (%2)").arg(text).arg(milliseconds);
    }
    void warningMessage(const QString& text) override { boxes << text; }
    // A save that succeeds clears the project's changed flag, as the window's does, and
    // records the task boxes' numbers it saw.
    bool fileSave() override
    {
        // Counted before the answer is looked at, so a refused save is counted too.
        ++saves;
        // Nothing changes without a project or when the test answers false.
        if (saveAnswer && project) {
            project->changed = false;
            // Only the latest successful save's codes are kept, in the order of zarnMachine's
            // states.
            savedCodes.clear();
            for (const GState* node : project->zarnMachine->states) {
                savedCodes << node->code;
            }
        }
        return saveAnswer;
    }
    QString projectFile() const override { return file; }
    void selectTaskNode(GState* node) override { selected = node; }
    void updateAll() override { ++refreshes; }
    bool checkMachineFramework() override { return frameworkAnswer; }
    void showDrivers(const QString& series) override { drivers << series; }
    void offerTask(const QString& name, const QString& path) override
    {
        offered << qMakePair(name, path);
    }
    void showBuildProgress(const std::function<void()>& cancelled) override
    {
        progressShown = true;
        // Kept so a test can call it as if the user had cancelled the build.
        cancel = cancelled;
    }
    void setBuildProgress(int value) override { progress << value; }
    void closeBuildProgress() override
    {
        progressShown = false;
        // Dropped on close, so a cancel after the dialog is gone finds nothing to call.
        cancel = nullptr;
        ++progressClosed;
    }
    void showOutput() override { ++outputShown; }
    void showPlatformProgress(const std::function<void()>&) override
    {
        ++platformProgressShown;
        platformProgressOpen = true;
    }
    void setPlatformProgress(int value, const QString& label) override
    {
        // One text per step: 40 with "Installing" gives "40 Installing".
        platformProgress << QStringLiteral("%1 %2").arg(value).arg(label);
    }
    void closePlatformProgress() override { platformProgressOpen = false; }
    QStringList platformNames() const override { return platforms; }
    void updatePlatform() override { ++platformQueries; }
    bool trustMakeFolder(const QString& folder) override
    {
        makeTrustAsked << folder;
        return makeTrustAnswer;
    }
    bool trustPlatformFolder(const QString& folder) override
    {
        trustAsked << folder;
        return trustAnswer;
    }
    bool openDesktop(const QUrl& url) override
    {
        // Nothing is opened; every url is recorded and reported as opened.
        opened << url;
        return true;
    }
    ToolPaths toolPaths() const override { return tools; }

    QString file;
    Project* project = nullptr;
    QList<int> savedCodes;
    ToolPaths tools;
    bool saveAnswer = true;
    bool frameworkAnswer = true;
    bool makeTrustAnswer = true;
    QStringList makeTrustAsked;

    QStringList lines;
    QStringList status;
    QStringList boxes;
    QStringList drivers;
    QList<QPair<QString, QString>> offered;
    QList<int> progress;
    QList<QUrl> opened;
    std::function<void()> cancel;
    GState* selected = nullptr;
    int saves = 0;
    int refreshes = 0;
    int outputCleared = 0;
    int progressClosed = 0;
    bool progressShown = false;

    // The PlatformIO road.
    QStringList platforms;
    QStringList platformProgress;
    QStringList trustAsked;
    bool trustAnswer = true;
    bool platformProgressOpen = false;
    int platformProgressShown = 0;
    int platformQueries = 0;
    int outputShown = 0;
};

// The service host the PlatformIO stand-in answers to; the board road says nothing there.
class QuietServiceHost : public ServiceHost
{
public:
    void logLine(const QString&) override {}
    void sbMessage(const QString&, int) override {}
};
