#pragma once

#include <QString>

// The file dialogs and the one question box of the file service. The
// application answers them with real modal dialogs over its main window;
// tests answer them from a script, so the file commands run headless.
//
// Each kind stands for one dialog that keeps its own folder and history from
// one use to the next (the task dialog is made afresh for every use). A null
// answer means the user cancelled.
class FileDialogs
{
public:
    enum class Dialog
    {
        Project,      // Open and Save As of project files
        BoardProject, // choosing an STM32CubeMX project file
        Import,
        Export,
        Task // task and driver files
    };

    virtual ~FileDialogs() = default;

    // An existing file, chosen with the given filter (filters separated by ";;").
    virtual QString getOpenFileName(Dialog dialog, const QString& filter) = 0;
    // Any file name, with selected pre-selected when it is not empty. The
    // caller asks its own overwrite question.
    virtual QString getSaveFileName(Dialog dialog, const QString& selected,
                                    const QString& filter) = 0;
    // An existing folder, starting in start; the dialog shows folders only.
    virtual QString getExistingDirectory(const QString& title, const QString& start)
    {
        Q_UNUSED(title);
        Q_UNUSED(start);
        return QString();
    }
    // The question before a save whose state codes are not valid: true when
    // the user answers Yes, false for No and Cancel.
    virtual bool askStateCodes(const QString& text) = 0;
};
