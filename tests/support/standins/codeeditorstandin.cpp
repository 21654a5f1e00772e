#include "standins/codeeditorstandin.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTextBlock>

namespace {

// Long enough for any text a dialog holds; a hung formatter must not hang
// the window.
constexpr int formatMilliseconds = 10000;

} // namespace

CodeEditorStandIn::CodeEditorStandIn(QWidget* window)
    : CodeEditor(window), m_edit(new QPlainTextEdit(window))
{
    // Signal to signal: the window hears the page's modified flag through the editor's own signal.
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
    // Blocking this object, not the document, lets the page change while the forwarded
    // modificationChanged from both steps stays unheard.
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
    // Each wait is bounded by formatMilliseconds; a formatter that does not start leaves the text
    // alone.
    if (!formatter.waitForStarted(formatMilliseconds))
        return;
    formatter.write(text().toUtf8());
    formatter.closeWriteChannel();
    if (!formatter.waitForFinished(formatMilliseconds)) {
        // Killed and waited for before the QProcess goes out of scope; the text stays unformatted.
        formatter.kill();
        formatter.waitForFinished(formatMilliseconds);
        return;
    }
    if (formatter.exitStatus() != QProcess::NormalExit || formatter.exitCode() != 0)
        return;
    // An edit the user can undo, unlike setText.
    QTextCursor cursor(m_edit->document());
    cursor.select(QTextCursor::Document);
    // Replaces the whole document with the formatter's output; unlike with setText, the
    // modification change reaches the window.
    cursor.insertText(QString::fromUtf8(formatter.readAllStandardOutput()));
}

void CodeEditorStandIn::gotoFunctionBody(const QString& name)
{
    // The line after the head's "{": where the body's first statement goes.
    const QRegularExpression head(
        QStringLiteral("\\b%1\\s*\\([^)]*\\)\\s*\\{").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = head.match(text());
    if (!match.hasMatch()) {
        return;
    }
    // capturedEnd is just past the "{", still inside its line. For "void f() {\n  x;\n}" it is 10,
    // which is in block 0, so the cursor goes to block 1.
    const QTextBlock block = m_edit->document()->findBlock(int(match.capturedEnd()));
    // A head on the last line keeps the cursor on that line.
    const QTextBlock body = block.next().isValid() ? block.next() : block;
    gotoPosition(body.blockNumber(), 0);
}

void CodeEditorStandIn::gotoPosition(int line, int index)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    const QTextBlock block = m_edit->document()->findBlockByNumber(line);
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    // A block's length counts its separator, so length - 1 is the end of its text; larger indexes
    // stop there.
    cursor.setPosition(block.position() + qBound(0, index, block.length() - 1));
    m_edit->setTextCursor(cursor);
}

bool CodeEditorStandIn::findFirst(const QString& text, bool regex, bool caseSensitive,
                                  bool wholeWords, bool wrap, bool forward)
{
    m_search = {text, regex, caseSensitive, wholeWords, wrap, forward};
    return findNext();
}

bool CodeEditorStandIn::findNext()
{
    const Search& s = m_search;
    if (s.text.isEmpty()) {
        return false;
    }
    QTextDocument::FindFlags flags;
    if (s.caseSensitive) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (s.wholeWords) {
        flags |= QTextDocument::FindWholeWords;
    }
    if (!s.forward) {
        flags |= QTextDocument::FindBackward;
    }
    QTextDocument* document = m_edit->document();
    const auto findFrom = [&](const QTextCursor& from) {
        return s.regex ? document->find(QRegularExpression(s.text), from, flags)
                       : document->find(s.text, from, flags);
    };
    // The search starts from the current cursor. With a selection, a forward search starts after
    // it, so repeated calls step through the matches.
    QTextCursor found = findFrom(m_edit->textCursor());
    // Wrapping retries once, from the start, or from the end when searching backward.
    if (found.isNull() && s.wrap) {
        QTextCursor start(document);
        start.movePosition(s.forward ? QTextCursor::Start : QTextCursor::End);
        found = findFrom(start);
    }
    if (found.isNull()) {
        return false;
    }
    m_edit->setTextCursor(found);
    return true;
}

void CodeEditorStandIn::setAbsPosition(int offset)
{
    QTextCursor cursor(m_edit->document());
    // characterCount includes the final separator: for "abc" it is 4, so offsets above 3 land at
    // the end.
    cursor.setPosition(qBound(0, offset, int(m_edit->document()->characterCount()) - 1));
    m_edit->setTextCursor(cursor);
}
