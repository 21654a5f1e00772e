#pragma once

#include <QObject>
#include <QString>

class Machine;
class Options;
class QTextStream;
class ScrollView;

// Base of the picture exporters. The file service opens the target, hands
// it over with init() and then calls doExport().
//
// The stream is opened on a save file that replaces the picture only once
// every byte went out: an exporter writes through output (or its device)
// and never opens the file by name, or the commit would put the save file
// over what it wrote.
class Export : public QObject
{
    Q_OBJECT

public:
    explicit Export(Options* options = nullptr);
    ~Export() override;

    virtual bool doExport() = 0;
    virtual QString fileFilter() = 0;
    virtual bool acceptsMachine(Machine* machine);
    virtual QString defaultExtension() = 0;
    // A comment block naming the program and its version, each line framed
    // by the texts that open and close a comment in the target format.
    // Nothing calls it; the picture formats write no header.
    virtual void writeHeader(const QString& open, const QString& close);

    void init(QTextStream* output, Machine* machine, const QString& fileName,
              ScrollView* scrollView);

    QTextStream* output;
    Machine* machine;
    Options* options;
    QString fileName;
    ScrollView* scrollView;
};
