#pragma once

#include <QString>
#include <QStringList>

// One cross tool chain: where its programs lie, the names of its compiler,
// archiver, object copier and size tool, the option lists of its steps, and
// the program that loads firmware onto the board.
class Toolkit
{
public:
    // The kinds toolPath answers; any other gives an empty text.
    enum ToolKind : unsigned
    {
        CCompiler = 0,
        CxxCompiler = 1,
        Archiver = 2,
        ObjectCopier = 3,
        SizeTool = 4
    };

    virtual ~Toolkit();

    // The folder that holds the tool chain's programs.
    virtual QString binPath() const = 0;
    virtual void setRootPath(const QString& root) = 0;
    virtual QString rootPath() const = 0;
    // The program of a kind inside binPath when it is there, else its bare
    // name for the search path; empty for an unknown kind.
    virtual QString toolPath(unsigned kind) const = 0;
    // The argument is not read by either kit; cxxFlags hands it on.
    virtual QStringList cFlags(int variant) const = 0;
    virtual QStringList cxxFlags(int variant) const = 0;
    virtual QStringList asmFlags() const = 0;
    virtual QStringList linkFlags() const = 0;
    virtual QStringList extraFlags() const = 0;
    virtual QString flasherPath() const = 0;
    virtual QStringList flasherFlags() const = 0;

protected:
    // binPath joined with the file name when a file is there, else the name.
    QString programIn(const QString& fileName) const;
};
