/*
 * Runs Task Configure for one task. It regenerates the task's C source and has ClangParse analyse
 * it in the project file's folder, or in a scratch folder when the project has no file. It turns
 * the result into configurable entries, shows them in a ConfigWindow, and applies only the changed
 * values: it rewrites the source and parses it again to get a new block. Every failing step ends
 * in the same status-bar message through refuse. A cancelled dialog or an unchanged set of values
 * leaves the task alone, and the project is marked changed only when the new block differs from
 * the stored one.
 */
#include "editor/configmanager.h"

#include "analysis/clangparse.h"
#include "analysis/configvalues.h"
#include "codegen/sourcegenerator.h"
#include "dialogs/dialogrunner.h"
#include "editor/configwindow.h"
#include "editor/slidersgroup.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/servicehost.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int messageMilliseconds = 3000;

} // namespace

ConfigManager::ConfigManager(QWidget* window, ServiceHost* host, Project* project,
                             const QString& projectFile)
    : TaskConfigurator(window), m_window(window), m_host(host), m_project(project),
      m_projectFile(projectFile)
{
}

void ConfigManager::refuse()
{
    m_host->sbMessage(QCoreApplication::translate("QObject", "compile the task error."),
                      messageMilliseconds);
}

void ConfigManager::configure(Machine* task)
{
    if (!task || !m_project) {
        return;
    }
    // A dirty task keeps its raw source as its block; a block rebuilt from
    // the regenerated source would replace that text with less.
    if (task->dirty) {
        refuse();
        return;
    }
    const QString text = SourceGenerator(m_project).machineCode(task, true);
    if (text.isEmpty()) {
        refuse();
        return;
    }
    // A project without a file is analysed with the default flags in a folder of this
    // run's own, never in the shared temporary folder's root.
    QTemporaryDir scratch;
    if (m_projectFile.isEmpty() && !scratch.isValid()) {
        refuse();
        return;
    }
    const QString folder =
        m_projectFile.isEmpty() ? scratch.path() : QFileInfo(m_projectFile).absolutePath();
    ClangParse parse;
    connect(&parse, &ClangParse::showMessage, this,
            [this](const QString& message, int ms) { m_host->sbMessage(message, ms); });
    parse.setClangCompletePath(folder + QStringLiteral("/.clang_complete"));
    // The analysed file is named after the task, e.g. a task called motor gives <generated
    // folder>/mmotor.c.
    parse.setSourcePath(ClangParse::generatedFolder(folder) + QStringLiteral("/m") + task->name +
                        QStringLiteral(".c"));
    parse.setProject(m_project);
    parse.setTask(task);
    QList<ConfigEntry> entries;
    if (!parse.parse(text) || !configEntries(parse.result(), text, &entries)) {
        refuse();
        return;
    }

    ConfigWindow dialog(m_window);
    for (const ConfigEntry& entry : entries) {
        dialog.addRow(entry.choices, entry.value, entry.name);
    }
    if (DialogRunner::exec(&dialog) != QDialog::Accepted) {
        return;
    }
    QList<ConfigEdit> edits;
    // Rows pair with entries by index because addRow was called once per entry, in order. An empty
    // value means the row still has no constant chosen, so it is skipped, as is a value equal to
    // the original.
    for (int i = 0; i < entries.size() && i < dialog.rows.size(); ++i) {
        const ConfigEntry& entry = entries.at(i);
        const QString chosen = dialog.rows.at(i)->getValue();
        if (!chosen.isEmpty() && chosen != entry.value) {
            edits.append({entry.line, entry.column, entry.value, chosen});
        }
    }
    if (edits.isEmpty()) {
        return;
    }
    // Each edit carries the line, column and old value found in text, so the rewrite works on that
    // same text. The same parse object is reused with its paths, project and task already set.
    if (!parse.parse(rewriteConfigValues(text, edits))) {
        refuse();
        return;
    }
    const QString block = parse.result().block;
    if (block != task->block) {
        task->block = block;
        m_project->markChanged();
    }
}
