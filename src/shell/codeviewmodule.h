#pragma once

#include <QLibrary>
#include <QString>

struct CodeViewParts;

// The one way the program reaches the code editor and the debug session's source viewer:
// the module holding them (and QScintilla under them) is opened at the first call of
// parts(), when the code view, a code dialog or a debug session first needs them, so the
// program's start loads none of it. The module is kept loaded to the end: the windows keep
// the objects it made.
class CodeViewModule
{
public:
    // Without a path the module is looked for beside the program (known only once the
    // application object exists).
    explicit CodeViewModule(const QString& path = QString());

    CodeViewModule(const CodeViewModule&) = delete;
    CodeViewModule& operator=(const CodeViewModule&) = delete;

    // The module's parts, opening it at the first call; null when it cannot be opened,
    // is no code view module or comes from another build. The answer of the first call
    // stands.
    const CodeViewParts* parts();
    // Why parts() is null; empty before the first call and after a success.
    QString errorString() const { return m_error; }
    QString path() const;

    // The module's file name beside the program.
    static QString fileName();

private:
    void open();

    QString m_path;
    QLibrary m_library;
    const CodeViewParts* m_parts = nullptr;
    bool m_opened = false;
    QString m_error;
};
