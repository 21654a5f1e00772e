#pragma once

#include "services/codeeditor.h"

class QPlainTextEdit;

// Takes the code editor's place where the real one is not wanted (tests of
// the window): a plain text page whose modification is reported like the
// real editor's.
class CodeEditorStandIn : public CodeEditor
{
    Q_OBJECT

public:
    explicit CodeEditorStandIn(QWidget* window);

    QWidget* editorWidget() const override;
    void setText(const QString& text) override;
    QString text() const override;
    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override;
    void setCompletionWords(const QStringList& words) override;
    // Runs clang-format itself, bounded; the text stays as it was when the
    // formatter cannot run.
    void startFomart() override;

    // What completion was last given; the plain page offers none.
    QStringList completionWords;
    void gotoFunctionBody(const QString& name) override;
    void gotoPosition(int line, int index) override;
    bool findFirst(const QString& text, bool regex, bool caseSensitive, bool wholeWords, bool wrap,
                   bool forward) override;
    bool findNext() override;
    void setAbsPosition(int offset) override;

private:
    QPlainTextEdit* m_edit;
    // The last findFirst, repeated by findNext.
    struct Search
    {
        QString text;
        bool regex = false;
        bool caseSensitive = false;
        bool wholeWords = false;
        bool wrap = false;
        bool forward = true;
    } m_search;
};
