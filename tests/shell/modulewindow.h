#pragma once

// What the tests of the program's modules share: whether a library is mapped into the test
// program, and a window made with the given services on a fresh copy of the code-view
// fixture, its first task current.

#include "../analysis/readbacktest.h"
#include "files/filedialogs.h"
#include "model/project.h"
#include "services/servicefactory.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Whether a file whose name contains the text is mapped into this process.
inline bool mapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

class ModuleWindow
{
public:
    // Closes the window made before, if any; the services' file dialogs are cancelled and
    // the desktop opens nothing.
    MainWindow& open(ServiceFactory services)
    {
        close();
        m_dir = std::make_unique<QTemporaryDir>();
        readbacktest::copyCodeview(*m_dir, true);
        const QString file = m_dir->path() + QStringLiteral("/codeview.zarn");
        QFile::copy(readbacktest::dataPath(QStringLiteral("codeview/codeview.zarn")), file);
        services.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
        services.openDesktop = [](const QUrl&) { return false; };
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), services);
        m_window.reset(m_control->newWindow());
        m_window->fileOpenRecent(file);
        m_window->project()->currentMachine = m_window->project()->machineAt(0);
        m_window->project()->changed = false;
        return *m_window;
    }

    void close()
    {
        m_window.reset();
        m_control.reset();
    }

    QString folder() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};
