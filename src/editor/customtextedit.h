#pragma once

#include "analysis/clangholders.h"
#include "process/helpprocess.h"
#include "process/toolpaths.h"
#include "services/codeeditor.h"

#include <QPointer>
#include <QTimer>

class CodeEditWidget;
class CodeLexer;
class Interface;
class Project;
class QsciAPIs;
class Utf8Columns;

// The C code editor wherever the user types C: the code view and the
// code-entry dialogs. Builds and configures one editor widget (owned by the
// parent widget, which places it) and adds a completion word list, clang-format
// over the whole text, a jump into a named function, the prototype parser, and
// the checks and completion through libclang.
class CustomTextEdit : public CodeEditor
{
    Q_OBJECT

public:
    explicit CustomTextEdit(QWidget* parent);
    ~CustomTextEdit() override;

    QWidget* editorWidget() const override;
    CodeEditWidget* editWidget() const;

    void zoomIn() override;
    void zoomOut() override;
    void zoomTo(int size) override;

    void setText(const QString& text) override;
    QString text() const override;
    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override;
    void setFilePath(const QString& path) override;
    void setCompileFlagsPath(const QString& path) override;
    void setIncludeFolders(const QString& folders) override;
    void setProject(Project* project, const QString& projectFile) override;
    void setCompletionWords(const QStringList& words) override;
    bool findFirst(const QString& text, bool regex, bool caseSensitive, bool wholeWords, bool wrap,
                   bool forward) override;
    bool findNext() override;
    void setAbsPosition(int offset) override;

    void clearApis();
    void addApis(const QStringList& words);
    bool parseInterface(Interface& target) const;

    // How long one formatter run may take before it is stopped.
    void setFormatTimeout(int milliseconds) { m_formatTimeout = milliseconds; }
    // Where the formatter is looked for; the program's own tools by default.
    void setToolPaths(const ToolPaths& tools) { m_tools = tools; }

public slots:
    void startFomart() override;
    void formatFinish(int exitCode, QProcess::ExitStatus exitStatus);
    void gotoFunctionBody(const QString& name) override;
    void gotoPosition(int line, int index) override;
    bool updateError() override;
    bool updateCompletion() override;
    void varDef() override;
    void callTipEx() override;

private:
    class Check;

    bool startCheck(Check& check, bool logFlags);
    void reportDeclarations(Check& check);
    void reportDiagnostics(Check& check);
    void clearMarks();
    void prepareWords();
    void preparationEnded();
    void formatFailed(const QString& what);
    void formatTimedOut();

    HelpProcess m_formatter;
    ToolPaths m_tools = ToolPaths::forProgram();
    QPointer<CodeEditWidget> m_widget;
    QPointer<CodeLexer> m_lexer;
    QPointer<QsciAPIs> m_apis;
    QString m_filePath;
    QString m_compileFlagsPath;
    QString m_includeFolders;
    QPointer<Project> m_project;
    QString m_projectFile;
    ClangIndex m_index;

    // The completion words, handed to QScintilla at each preparation.
    QStringList m_words;
    bool m_preparing = false;
    bool m_prepareAgain = false;

    QString m_formatInput;
    QTimer m_formatLimit;
    int m_formatTimeout = 10000;
    bool m_formatTimedOut = false;
};
