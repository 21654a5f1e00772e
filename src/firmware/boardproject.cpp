/*
 * Reads a CubeMX folder into a Project through static helpers. take runs a fixed chain of checks:
 * the project file, the first *.ioc, the first *.ld, a known series, the .ioc still present and a
 * Makefile. It stops at the first that fails and keeps the fields already written. Result records
 * the stop and what changed; takenText and message turn it into user text, and shownInBox picks
 * where that text shows.
 */
#include "firmware/boardproject.h"

#include "model/project.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString firstEntry(const QString& folder, const QString& pattern)
{
    // Only files count, hidden and system ones included; name order ignoring case makes the same
    // folder always give the same pick.
    const QStringList entries = QDir(folder).entryList(
        {pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    return entries.isEmpty() ? QString() : entries.first();
}

} // namespace

QString BoardProject::seriesOf(const QString& board)
{
    static const char* const series[] = {"F1", "F2", "F3", "F4", "F7", "H7", "L0", "L1", "L4"};
    for (const char* code : series) {
        // The series list is tried in order against the prefix "STM32" plus the code, so
        // "STM32L476RGTx" gives "L4".
        if (board.startsWith(QStringLiteral("STM32") + QLatin1String(code))) {
            return QLatin1String(code);
        }
    }
    return QString();
}

QString BoardProject::firstIoc(const QString& folder)
{
    const QString name = firstEntry(folder, QStringLiteral("*.ioc"));
    return name.isEmpty() ? QString() : QDir(folder).absoluteFilePath(name);
}

QString BoardProject::folderOf(const Project* project)
{
    if (!project || project->boardProjectFile.isEmpty()) {
        return QString();
    }
    return QFileInfo(project->boardProjectFile).absolutePath();
}

BoardProject::Result BoardProject::take(Project* project, const QString& projectFile)
{
    Result result;
    // The stored CubeMX path is cleared, so a missing project file leaves no stale board project
    // behind.
    if (projectFile.isEmpty() || !QFileInfo(projectFile).isFile()) {
        project->boardProjectFile.clear();
        result.stop = Stop::NoProjectFile;
        return result;
    }
    const QString folder = QFileInfo(projectFile).absolutePath();
    const QString ioc = firstIoc(folder);
    // Only the folder of the project file counts: a board project found
    // beside an earlier file is forgotten.
    project->boardProjectFile = ioc;
    if (ioc.isEmpty()) {
        result.stop = Stop::NoProjectFile;
        return result;
    }

    const QString linkScript = firstEntry(folder, QStringLiteral("*.ld"));
    if (linkScript.isEmpty()) {
        result.stop = Stop::NoLinkScript;
        return result;
    }
    const QString oldBoard = project->board;
    const QString oldFramework = project->framework;
    // The board is the link script name up to its first underscore: "STM32F103C8Tx_FLASH.ld" gives
    // "STM32F103C8Tx", and then series "F1"; a name without an underscore is taken whole,
    // extension included.
    const qsizetype cut = linkScript.indexOf(QLatin1Char('_'));
    project->board = cut < 0 ? linkScript : linkScript.left(cut);
    const QString series = seriesOf(project->board);
    // An unknown series leaves the framework as it was, while the board has already been written.
    if (!series.isEmpty()) {
        project->framework = series;
    }
    // board and framework are saved with the project, so a load that changed either
    // leaves a changed project; one that found them as they were marks nothing.
    result.boardTaken = project->board != oldBoard;
    result.frameworkTaken = project->framework != oldFramework;
    if (result.boardTaken || result.frameworkTaken) {
        project->markChanged();
    }
    if (series.isEmpty()) {
        result.stop = Stop::UnknownSeries;
        return result;
    }
    result.seriesKnown = true;
    // Checked after the board fields are written, so this stop and the Makefile stop both keep
    // what was taken.
    if (!QFileInfo(ioc).isFile()) {
        result.stop = Stop::ProjectFileGone;
        return result;
    }
    if (!QFileInfo(folder + QStringLiteral("/Makefile")).isFile()) {
        result.stop = Stop::NoMakefile;
        return result;
    }
    return result;
}

QString BoardProject::takenText(const Result& result, const Project* project)
{
    // The load marks the project changed although the user changed nothing: this line says why.
    if (result.boardTaken && result.frameworkTaken) {
        // For example, "Board STM32F103C8Tx and series F1 taken from the board project" when both
        // fields changed.
        return tr("Board %1 and series %2 taken from the board project")
            .arg(project->board, project->framework);
    }
    if (result.boardTaken) {
        return tr("Board %1 taken from the board project").arg(project->board);
    }
    if (result.frameworkTaken) {
        return tr("Series %1 taken from the board project").arg(project->framework);
    }
    return QString();
}

QString BoardProject::message(Stop stop)
{
    switch (stop) {
    case Stop::None:
        return QString();
    case Stop::NoProjectFile:
        return tr("Loading stm32 cube file (*.ioc) error.");
    case Stop::NoLinkScript:
        return tr("Loading link script file (*.ld) error.");
    case Stop::UnknownSeries:
        return tr("Unknown STM32 series.");
    case Stop::ProjectFileGone:
        return tr("Stm32cubemx project file load error");
    case Stop::NoMakefile:
        return tr("do not find toolchains makefile file");
    }
    return QString();
}

bool BoardProject::shownInBox(Stop stop)
{
    // Only the last two stops go to a warning box; the others go to the status bar.
    return stop == Stop::ProjectFileGone || stop == Stop::NoMakefile;
}
