/*
 * Keeps the stream, machine, file name and view that init() hands over, so a subclass's doExport()
 * reads them from its fields. By default every machine is accepted.
 */
#include "export.h"

Export::Export(Options* options)
    : QObject(nullptr), output(nullptr), machine(nullptr), options(options), scrollView(nullptr)
{
}

Export::~Export() = default;

bool Export::acceptsMachine(Machine*)
{
    return true;
}

void Export::init(QTextStream* output, Machine* machine, const QString& fileName,
                  ScrollView* scrollView)
{
    this->output = output;
    this->machine = machine;
    this->fileName = fileName;
    this->scrollView = scrollView;
}
