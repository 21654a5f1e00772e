#pragma once

#include <QString>

class QWidget;

// Decides whether make may run on the make file of a project's folder. A
// project folder can come from anywhere, and its make file can run any
// command, so make runs there only once the user trusts the folder. The
// question goes through the dialog seam; the answer is kept per canonical
// folder (TrustStore).
class FolderTrust
{
public:
    // The folder holds a board project with a make file: an STM32CubeMX
    // project ("*.ioc") and a "Makefile".
    static bool holdsMakeFile(const QString& folder);

    // For opening a project: a folder with a make file that was never asked
    // about is asked once, and either answer is kept. True when make may run.
    static bool allowOnOpen(const QString& folder, QWidget* parent);
    // For a command that runs make by the user's choice: a folder with a
    // make file that is not yet trusted is asked, and a Yes is kept. True
    // when make may run.
    static bool allowForCommand(const QString& folder, QWidget* parent);

    // For a PlatformIO run: the project's settings reach PlatformIO, whose
    // settings can run any command, so a folder not yet trusted is asked
    // about whether or not it holds a make file; a Yes is kept.
    static bool allowForPlatform(const QString& folder, QWidget* parent);

    // What the status bar shows when make was not run for want of trust.
    static QString notTrustedText();

private:
    static bool ask(const QString& folder, const QString& question, QWidget* parent);
};
