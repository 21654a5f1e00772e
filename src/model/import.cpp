/*
 * Holds the common state of an import: init() stores the input and makes the project that
 * doImport() fills.
 */
#include "model/import.h"

#include "model/project.h"

Import::Import() : QObject(nullptr), input(nullptr), project(nullptr), view(0) {}

Import::~Import() = default;

void Import::init(QTextStream* input, QObject* parent, const QString& fileName, int view)
{
    this->input = input;
    this->fileName = fileName;
    this->view = view;
    project = new Project(parent);
}
