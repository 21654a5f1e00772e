/*
 * Extends QScintilla's editor in four ways. Completion lists take only the lexer's API words. Call
 * tips come from scanning the caret's line for the call it is in. Completion can start while a
 * call tip shows. Debugger entries in the context menu emit the selected text. A list or tip asked
 * for while setWordsPending(true) is recorded in m_waiting, only the last one, and runs when the
 * words are ready. m_source keeps the source as asked, while QScintilla itself is handed only
 * AcsAPIs or AcsNone.
 */
#include "editor/codeeditwidget.h"

#include <Qsci/qsciabstractapis.h>
#include <Qsci/qscilexer.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

namespace {

// The line of the caret as bytes of the document, and the caret's byte
// offset in it. Only ASCII characters are looked for, which never occur
// inside a multi-byte UTF-8 character.
struct CaretLine
{
    QByteArray bytes;
    // Document position of the line's first byte.
    long start = 0;
    // bytes.left(caret) is the text before the caret.
    int caret = 0;
};

CaretLine caretLine(QsciScintilla& editor)
{
    CaretLine line;
    const long position = editor.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long number = editor.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position);
    line.start = editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, number);
    const long end = editor.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, number);
    // SCI_GETTEXTRANGE writes a closing NUL, so the read needs a buffer one byte longer than the
    // line; the NUL is dropped again below.
    line.bytes.resize(static_cast<int>(end - line.start));
    if (!line.bytes.isEmpty()) {
        QByteArray buffer(line.bytes.size() + 1, '\0');
        editor.SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, line.start, end, buffer.data());
        line.bytes = buffer.left(line.bytes.size());
    }
    // E.g. the caret at position 110 on a line starting at 100 gives caret 10.
    line.caret = static_cast<int>(position - line.start);
    return line;
}

} // namespace

CodeEditWidget::CodeEditWidget(QWidget* parent)
    : QsciScintilla(parent), m_source(QsciScintilla::autoCompletionSource())
{
    // Connected after QScintilla's own handler, so it runs second.
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &CodeEditWidget::completeUnderCallTip);
}

QMenu* CodeEditWidget::createContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    // Without the debugger entries, the standard menu is returned as it is.
    if (!debuggerEntries) {
        return menu;
    }
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    // The entries are enabled only for a non-empty document; their slots still ignore an empty
    // selection.
    const bool enabled = length() > 0;
    const auto add = [this, menu, enabled](const char* text, void (CodeEditWidget::*slot)()) {
        // Translated in QScintilla's context, which QT_TRANSLATE_NOOP marks for extraction.
        QAction* action = menu->addAction(QCoreApplication::translate("QsciScintilla", text));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QT_TRANSLATE_NOOP("QsciScintilla", "Watch"), &CodeEditWidget::slotWatchValue);
    add(QT_TRANSLATE_NOOP("QsciScintilla", "Read Watch Point"), &CodeEditWidget::slotReadPoint);
    add(QT_TRANSLATE_NOOP("QsciScintilla", "Access Watch Point"), &CodeEditWidget::slotAccessPoint);
    return menu;
}

void CodeEditWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // popup does not block, so the menu deletes itself on close rather than here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CodeEditWidget::setWordsPending(bool pending)
{
    m_wordsPending = pending;
    if (pending) {
        return;
    }
    // Cleared before the waiting request runs, so it runs once.
    const Waiting waiting = m_waiting;
    m_waiting = Waiting::Nothing;
    if (waiting == Waiting::Completion) {
        varDef();
    } else if (waiting == Waiting::CallTip) {
        callTipEx();
    }
}

QString CodeEditWidget::selectedDebugText() const
{
    return selectedText();
}

void CodeEditWidget::slotWatchValue()
{
    const QString text = selectedDebugText();
    if (!text.isEmpty()) {
        emit watchValue(text);
    }
}

void CodeEditWidget::slotReadPoint()
{
    const QString text = selectedDebugText();
    if (!text.isEmpty()) {
        emit readPoint(text);
    }
}

void CodeEditWidget::slotAccessPoint()
{
    const QString text = selectedDebugText();
    if (!text.isEmpty()) {
        emit accessPoint(text);
    }
}

void CodeEditWidget::setAutoCompletionSource(AutoCompletionSource source)
{
    m_source = source;
    // The document's own words are never offered: QScintilla gets the API
    // words for "all", and nothing for "document".
    AutoCompletionSource handed = AcsNone;
    if (source == AcsAll || source == AcsAPIs) {
        handed = AcsAPIs;
    }
    QsciScintilla::setAutoCompletionSource(handed);
}

void CodeEditWidget::autoCompleteFromAll()
{
    // "All" means the API words only, since the document's words are never offered.
    autoCompleteFromAPIs();
}

void CodeEditWidget::autoCompleteFromAPIs()
{
    // While the words are pending, the request waits in m_waiting and runs from
    // setWordsPending(false).
    if (m_wordsPending) {
        m_waiting = Waiting::Completion;
        return;
    }
    if (!lexer()) {
        return;
    }
    // Emitted before QScintilla reads the API words for the list.
    emit updateCompletion();
    QsciScintilla::autoCompleteFromAPIs();
}

void CodeEditWidget::autoCompleteFromDocument() {}

void CodeEditWidget::startCompletion(bool withThreshold)
{
    // A threshold below 1 skips the length check. E.g. threshold 3 with the caret two characters
    // past the word start: 2 < 3, and nothing starts.
    if (withThreshold && autoCompletionThreshold() >= 1) {
        const long position = SendScintilla(SCI_GETCURRENTPOS);
        const long wordStart = SendScintilla(SCI_WORDSTARTPOSITION, position, true);
        if (position - wordStart < autoCompletionThreshold()) {
            return;
        }
    }
    switch (m_source) {
    case AcsAll:
        autoCompleteFromAll();
        break;
    case AcsAPIs:
        autoCompleteFromAPIs();
        break;
    case AcsDocument:
        autoCompleteFromDocument();
        break;
    default:
        break;
    }
}

void CodeEditWidget::varDef()
{
    if (!lexer()) {
        return;
    }
    if (m_wordsPending) {
        m_waiting = Waiting::Completion;
        return;
    }
    // Any call tip is closed before the list opens.
    SendScintilla(SCI_CALLTIPCANCEL);
    startCompletion(true);
}

void CodeEditWidget::callTipEx()
{
    if (!lexer() || !lexer()->apis()) {
        return;
    }
    if (m_wordsPending) {
        m_waiting = Waiting::CallTip;
        return;
    }
    const CaretLine line = caretLine(*this);
    const QByteArray& bytes = line.bytes;
    int commas = 0;
    // Backwards to the "(" of the call the caret is in; a nested call
    // closed before the caret is skipped whole with its commas.
    int depth = 0;
    // E.g. "foo(a, bar(b, c), " with the caret at the end. The scan counts one comma, skips
    // "bar(b, c)" with its comma, counts a second comma and stops at foo's "(", so commas is 2,
    // the third argument.
    for (int i = line.caret - 1; i >= 0; --i) {
        const char c = bytes.at(i);
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth == 0) {
                showCallTips(static_cast<int>(line.start) + i, commas);
                return;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            ++commas;
        }
    }
    // No open call before the caret, so any tip is closed.
    SendScintilla(SCI_CALLTIPCANCEL);
    // Nothing open before the caret: a call may start after it. At the very
    // start of a line the character before the caret is the line break.
    if (line.caret == 0) {
        return;
    }
    // Starts at the character before the caret. E.g. the caret just after "f" in "f(x" finds the
    // "(" following it.
    for (int i = line.caret - 1; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '(') {
            showCallTips(static_cast<int>(line.start) + i, commas);
            return;
        }
        if (c == ',') {
            ++commas;
        }
    }
    // With no "(" on the rest of the line, any of these characters from the one before the caret
    // onward starts a completion instead.
    static const QByteArray wordEnds(" =.-),;");
    for (int i = line.caret - 1; i < bytes.size(); ++i) {
        if (wordEnds.contains(bytes.at(i))) {
            startCompletion(true);
            return;
        }
    }
}

void CodeEditWidget::showCallTips(int parenthesis, int commas)
{
    // Reached only from callTipEx, which has checked both the lexer and its apis.
    QsciAbstractAPIs* apis = lexer()->apis();
    int contextStart = 0;
    int lastWordStart = 0;
    // apiContext gives the words ending before the parenthesis and sets contextStart to where they
    // begin.
    QStringList context = apiContext(parenthesis, contextStart, lastWordStart);
    if (context.isEmpty()) {
        return;
    }
    // The word before the parenthesis is complete, not a prefix.
    context << QString();
    QList<int> shifts;
    QStringList tips = apis->callTips(context, commas, callTipsStyle(), shifts);
    if (tips.isEmpty()) {
        return;
    }
    // E.g. five tips with callTipsVisible() at 3 keep the first three; a value of 0 or less keeps
    // all.
    if (callTipsVisible() > 0 && tips.size() > callTipsVisible()) {
        tips = tips.mid(0, callTipsVisible());
    }
    // The tip is moved left by the largest shift of the tips kept, but never before its line's
    // start. E.g. contextStart 120, shift 8 and line start 115 give 115.
    int shift = 0;
    for (int i = 0; i < qMin(shifts.size(), tips.size()); ++i) {
        shift = qMax(shift, shifts.at(i));
    }
    const QByteArray tip = tips.join(QLatin1Char('\n')).toUtf8();
    const long lineStart =
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, contextStart));
    const long at = qMax<long>(lineStart, contextStart - shift);
    SendScintilla(SCI_CALLTIPSHOW, at, tip.constData());
    // With several tips, no argument is highlighted.
    if (tips.size() > 1) {
        return;
    }
    // The current argument: after the "(" or the commas-th comma, up to the
    // next comma or unmatched ")" of the tip.
    int start = tip.indexOf('(');
    // E.g. tip "f(int a, char b)" with one comma: start goes from the "(" at 1 to the "," at 7,
    // then to 8. end stops at the ")" at 15, which highlights " char b".
    for (int n = 0; n < commas && start >= 0; ++n) {
        start = tip.indexOf(',', start + 1);
    }
    // Too few commas in the tip, or the found byte last in it, leaves nothing to highlight.
    if (start < 0 || start + 1 >= tip.size()) {
        return;
    }
    ++start;
    int end = start;
    int depth = 0;
    for (; end < tip.size(); ++end) {
        const char c = tip.at(end);
        // Commas and ")" inside a nested parenthesis of the argument do not end it.
        if ((c == ',' && depth == 0) || (c == ')' && depth == 0)) {
            break;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    // An empty argument, as in "f()", gets no highlight.
    if (end > start) {
        SendScintilla(SCI_CALLTIPSETHLT, start, end);
    }
}

void CodeEditWidget::setAbsPosition(int position)
{
    // SCI_GOTOPOS also drops any selection before the caret is scrolled into view.
    SendScintilla(SCI_GOTOPOS, position);
    ensureCursorVisible();
}

void CodeEditWidget::completeUnderCallTip(int character)
{
    // QScintilla starts no completion while a call tip shows; this does.
    if (!isCallTipActive() || isListActive() || m_source == AcsNone || !lexer()) {
        return;
    }
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    if (hasSelectedText() || position == 0) {
        return;
    }
    // Only characters 1 to 127 are handled, so the cast to one byte below is exact.
    if (character <= 0 || character >= 128) {
        return;
    }
    const char typed = static_cast<char>(character);
    const CaretLine line = caretLine(*this);
    const QByteArray before = line.bytes.left(line.caret);
    // A separator the lexer lists, e.g. "->" just before the caret, starts the list without the
    // threshold.
    for (const QString& separator : lexer()->autoCompletionWordSeparators()) {
        if (before.endsWith(separator.toUtf8())) {
            startCompletion(false);
            return;
        }
    }
    // Otherwise a word character starts the list only once the word has reached the threshold.
    if (isWordCharacter(typed) && autoCompletionThreshold() >= 1) {
        startCompletion(true);
    }
}
