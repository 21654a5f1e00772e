#pragma once

#include "services/taskconfigurator.h"

#include <QCoreApplication>
#include <QString>

class Project;
class QWidget;
class ServiceHost;

// Task Configure: offers a row per configurable variable of a task's
// regenerated source and writes the chosen constants into its block code.
// Made for one run; the project and its file are those of the run's window.
class ConfigManager : public TaskConfigurator
{
    Q_OBJECT

public:
    ConfigManager(QWidget* window, ServiceHost* host, Project* project, const QString& projectFile);

    void configure(Machine* task) override;

private:
    void refuse();

    QWidget* m_window;
    ServiceHost* m_host;
    Project* m_project;
    QString m_projectFile;
};
