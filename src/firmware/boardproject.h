#pragma once

#include <QCoreApplication>
#include <QString>

class Project;

// Takes in the STM32CubeMX project that lies beside a project file: finds its
// "*.ioc" and link script, records the CubeMX project path, derives the
// project's board and STM32 series from the link script's name, and checks
// that the folder holds the exported make file. The make-file and main-source
// rewrites and the header run follow in the caller.
class BoardProject
{
    Q_DECLARE_TR_FUNCTIONS(BoardProject)

public:
    enum class Stop
    {
        None,
        NoProjectFile,
        NoLinkScript,
        UnknownSeries,
        ProjectFileGone,
        NoMakefile,
    };

    struct Result
    {
        Stop stop = Stop::None;
        // Set once the series is known: the Driver dock shows its drivers.
        bool seriesKnown = false;
        // What the load wrote over the project's own board and framework.
        bool boardTaken = false;
        bool frameworkTaken = false;
    };

    // Steps through the folder of projectFile, writing the project's fields
    // as far as it gets; marks the project changed when board or framework
    // changed.
    static Result take(Project* project, const QString& projectFile);

    // The plain line that says what a load took into the project and from
    // where; empty when it took nothing.
    static QString takenText(const Result& result, const Project* project);

    // The message of a stop; empty for Stop::None.
    static QString message(Stop stop);
    // True when the message goes to a warning box rather than the status bar.
    static bool shownInBox(Stop stop);

    // The series code of a board name ("STM32F100RBTx" gives "F1"); empty
    // when the name belongs to no known series.
    static QString seriesOf(const QString& board);
    // The first "*.ioc" of a folder in name order ignoring case; empty when none.
    static QString firstIoc(const QString& folder);
    // The folder of the project's CubeMX project path.
    static QString folderOf(const Project* project);
};
