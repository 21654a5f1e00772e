#include "services/standins/codeeditorstandin.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalBlocker>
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
    // The replacement is no edit of the user's: the window hears nothing.
    const QSignalBlocker quiet(this);
    m_edit->setPlainText(text);
    m_edit->document()->setModified(false);
}

QString CodeEditorStandIn::text() const
{
    return m_edit->toPlainText();
}

void CodeEditorStandIn::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

bool CodeEditorStandIn::isReadOnly() const
{
    return m_edit->isReadOnly();
}

void CodeEditorStandIn::setCompletionWords(const QStringList& words)
{
    completionWords = words;
}

void CodeEditorStandIn::startFomart()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
    if (program.isEmpty())
        return;
    QProcess formatter;
    // The style the real editor formats with.
    formatter.start(program, {QStringLiteral("-style"), QStringLiteral("WebKit")});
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
