#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CodeGen;
class SourceCommandHost;

// The window's commands that write generated sources: into the project's own folder,
// into a folder of the user's choice, and through the generator family; and the
// renumbering of the shown machine's states. No menu entry reaches most of them: they
// are slots for the meta-object.
class SourceCommands : public QObject
{
    Q_OBJECT

public:
    explicit SourceCommands(SourceCommandHost* host, QObject* parent = nullptr);

    // The folder of the last export, shared by every window; empty before the first.
    static QString exportFolder();

public slots:
    void genSourceFilesOnly();
    // True when every file was written.
    bool fileExportCode();
    void generateCpp();
    void projectCorrectId() {}
    void projectDestory() {}
    void generateC99() {}
    void machineCorrectCodes();

private:
    // Clears the connection view's selection and selects the box, when one is given.
    void showRefusal(const QString& text, int box);

    SourceCommandHost* m_host;
    QPointer<CodeGen> m_codeGen;
};
