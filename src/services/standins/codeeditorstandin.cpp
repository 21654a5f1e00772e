#include "services/standins/codeeditorstandin.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Long enough for any text a dialog holds; a hung formatter must not hang
// the window.
constexpr int formatMilliseconds = 10000;

} // namespace

CodeEditorStandIn::CodeEditorStandIn(QWidget* window)
    : CodeEditor(window), m_edit(new QPlainTextEdit(window))
{
    connect(m_edit->document(), &QTextDocument::modificationChanged, this,
            &CodeEditor::modificationChanged);
}

QWidget* CodeEditorStandIn::editorWidget() const
{
    return m_edit;
}

void CodeEditorStandIn::setText(const QString& text)
{
    const bool blocked = m_edit->document()->blockSignals(true);
    m_edit->setPlainText(text);
    m_edit->document()->setModified(false);
    m_edit->document()->blockSignals(blocked);
}

QString CodeEditorStandIn::text() const
{
    return m_edit->toPlainText();
}

void CodeEditorStandIn::setCompletionWords(const QStringList& words)
{
    completionWords = words;
}

void CodeEditorStandIn::formatText()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
    if (program.isEmpty())
        return;
    QProcess formatter;
    formatter.start(program, {QStringLiteral("--assume-filename=code.c")});
    if (!formatter.waitForStarted(formatMilliseconds))
        return;
    formatter.write(text().toUtf8());
    formatter.closeWriteChannel();
    if (!formatter.waitForFinished(formatMilliseconds)) {
        formatter.kill();
        formatter.waitForFinished(formatMilliseconds);
        return;
    }
    if (formatter.exitStatus() != QProcess::NormalExit || formatter.exitCode() != 0)
        return;
    // An edit the user can undo, unlike setText.
    QTextCursor cursor(m_edit->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromUtf8(formatter.readAllStandardOutput()));
}
