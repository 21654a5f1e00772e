#pragma once

#include <QObject>
#include <QString>

class Project;
class QTextStream;

// Base of project importers. No concrete importer exists yet.
class Import : public QObject
{
    Q_OBJECT

public:
    Import();
    ~Import() override;

    virtual Project* doImport() = 0;
    virtual QString fileFilter() = 0;
    virtual QString defaultExtension() = 0;

    // Keeps the stream, file name and view value and makes a new empty
    // project with the given parent; doImport() fills and returns it.
    void init(QTextStream* input, QObject* parent, const QString& fileName, int view);

    QTextStream* input;
    Project* project;
    QString fileName;
    int view;
};
