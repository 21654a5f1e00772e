/*
 * Shows source files read-only for debugging in a QScintilla widget: margin 0 holds breakpoint
 * markers, margin 1 line numbers and margin 2 the program counter arrow. Breakpoints are kept as
 * "file*line" keys with their numbers, beside watchpoints and named watch expressions and values.
 * refreshBreakpoints and refreshWatchValues redraw the host's lists and the markers from these
 * tables. The shown file and the program counter's file and line are remembered, so showSource
 * restores the arrow when that file is shown again. A margin click emits addBreakPoint or
 * removeBreakPoint; only removal also drops a key here.
 */
#include "debug/codereader.h"

#include "editor/codeeditwidget.h"
#include "services/debughost.h"

#include <Qsci/qscilexercpp.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>

namespace {

// "consolas" where it is installed, else the system's fixed-pitch font at the same size.
QFont viewerFont()
{
    QFont font(QStringLiteral("consolas"), 12);
    font.setFixedPitch(true);
    // QFontInfo reports the font actually matched, so a missing consolas shows up as a font that
    // is not fixed-pitch.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(12);
    }
    return font;
}

} // namespace

// host may be null and is not owned here; each use of m_host checks it first.
CodeReader::CodeReader(QWidget* window, DebugHost* host)
    : SourceViewer(window), m_host(host), m_viewer(new CodeEditWidget(window))
{
    const QFont font = viewerFont();
    // The lexer is parented to the viewer, so it is deleted with it.
    auto* lexer = new QsciLexerCPP(m_viewer, false);
    lexer->setColor(Qt::gray, QsciLexerCPP::CommentLine);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    lexer->setFoldAtElse(true);
    lexer->setFoldComments(true);
    lexer->setFoldCompact(true);
    lexer->setFoldPreprocessor(true);

    m_viewer->setUtf8(true);
    m_viewer->setTabWidth(0);
    m_viewer->setTabIndents(false);
    m_viewer->setFolding(QsciScintilla::BoxedTreeFoldStyle, 3);
    m_viewer->setLexer(lexer);
    m_viewer->setCaretLineVisible(true);
    m_viewer->setCaretLineBackgroundColor(QColor(QStringLiteral("gainsboro")));
    QPalette palette = m_viewer->palette();
    palette.setColor(QPalette::Base, Qt::white);
    m_viewer->setPalette(palette);
    m_viewer->setMarginsBackgroundColor(Qt::white);

    m_viewer->setMarginType(0, QsciScintilla::SymbolMargin);
    // The marker masks keep each margin to its own marker: margin 0 shows only breakpoints, margin
    // 1 shows none, and margin 2 shows only the program counter.
    m_viewer->setMarginMarkerMask(0, 1 << BreakpointMarker);
    m_viewer->setMarginWidth(0, 20);
    m_viewer->setMarginSensitivity(0, true);
    m_viewer->markerDefine(QsciScintilla::Circle, BreakpointMarker);
    m_viewer->setMarkerBackgroundColor(Qt::red, BreakpointMarker);
    m_viewer->setMarkerForegroundColor(Qt::red, BreakpointMarker);

    m_viewer->setMarginType(1, QsciScintilla::NumberMargin);
    // The width is that of the text "10000", room for five-digit line numbers.
    m_viewer->setMarginWidth(1, QStringLiteral("10000"));
    m_viewer->setMarginMarkerMask(1, 0);

    m_viewer->setMarginType(2, QsciScintilla::SymbolMargin);
    m_viewer->setMarginMarkerMask(2, 1 << ProgramCounterMarker);
    m_viewer->setMarginWidth(2, 16);
    m_viewer->setMarginSensitivity(2, false);
    m_viewer->markerDefine(QsciScintilla::RightArrow, ProgramCounterMarker);
    m_viewer->setMarkerBackgroundColor(Qt::green, ProgramCounterMarker);
    m_viewer->setMarkerForegroundColor(Qt::red, ProgramCounterMarker);
    m_viewer->setMarginsFont(font);
    m_viewer->setReadOnly(true);

    connect(m_viewer, &QsciScintilla::marginClicked, this, &CodeReader::marginClicked);
    m_viewer->debuggerEntries = true;
    connect(m_viewer, &CodeEditWidget::watchValue, this, &CodeReader::watchValue);
    connect(m_viewer, &CodeEditWidget::readPoint, this, &CodeReader::readPoint);
    connect(m_viewer, &CodeEditWidget::accessPoint, this, &CodeReader::accessPoint);
    // Messages reach the host's status bar only when there is a host; the signal is emitted either
    // way.
    if (m_host)
        connect(this, &CodeReader::showMessage, this,
                [this](const QString& text, int milliseconds) {
                    m_host->sbMessage(text, milliseconds);
                });
}

CodeReader::CodeReader(QWidget* window, std::unique_ptr<DebugHost> host)
    : CodeReader(window, host.get())
{
    // The delegated constructor stored host.get() in m_host. Moving the unique_ptr keeps that
    // address, so m_host stays valid while m_ownedHost lives.
    m_ownedHost = std::move(host);
}

QWidget* CodeReader::viewerWidget() const
{
    return m_viewer;
}

void CodeReader::setBreakpoint(const QString& key, int number)
{
    m_breakpoints.insert(key, number);
    refreshBreakpoints();
}

void CodeReader::removeBreakpointNumber(int number)
{
    // Removes every key carrying the number, not only the first one.
    for (auto it = m_breakpoints.begin(); it != m_breakpoints.end();) {
        if (it.value() == number)
            it = m_breakpoints.erase(it);
        else
            ++it;
    }
    refreshBreakpoints();
}

void CodeReader::setWatchpoint(const QString& expression, int number)
{
    // Not redrawn here: the watchpoint joins the list at the next refreshBreakpoints.
    m_watchpoints.insert(expression, number);
}

void CodeReader::setWatch(const QString& name, const QString& expression, const QString& value)
{
    // Values wait for the next refreshWatchValues, which in this file only clearTables calls.
    m_watchExpressions.insert(name, expression);
    m_watchValues.insert(name, value);
}

void CodeReader::setWatchValue(const QString& name, const QString& value)
{
    m_watchValues.insert(name, value);
}

void CodeReader::clearTables()
{
    m_breakpoints.clear();
    m_watchpoints.clear();
    m_watchExpressions.clear();
    m_watchValues.clear();
    refreshBreakpoints();
    refreshWatchValues();
}

bool CodeReader::sameFile(const QString& a, const QString& b)
{
    // Empty paths never match. Equal strings match without touching the disk. Otherwise both files
    // must exist and resolve to the same canonical path, so a file not on disk matches only its
    // exact spelling.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() &&
           first.canonicalFilePath() == second.canonicalFilePath();
}

void CodeReader::refreshBreakpoints()
{
    QListWidget* list = m_host ? m_host->breakpointList() : nullptr;
    if (list)
        list->clear();
    m_viewer->markerDeleteAll(BreakpointMarker);
    for (auto it = m_breakpoints.cbegin(); it != m_breakpoints.cend(); ++it) {
        if (list)
            list->addItem(it.key());
        const QString file = it.key().section(QLatin1Char('*'), 0, 0);
        const int line = it.key().section(QLatin1Char('*'), 1).toInt();
        if (line > 0 && sameFile(file, m_shownFile))
            m_viewer->markerAdd(line - 1, BreakpointMarker);
    }
    if (list) {
        // Watchpoints are listed after all the breakpoints and get no marker.
        for (auto it = m_watchpoints.cbegin(); it != m_watchpoints.cend(); ++it)
            list->addItem(it.key());
    }
}

void CodeReader::refreshWatchValues()
{
    QListWidget* list = m_host ? m_host->watchList() : nullptr;
    if (!list)
        return;
    list->clear();
    for (auto it = m_watchExpressions.cbegin(); it != m_watchExpressions.cend(); ++it)
        list->addItem(it.value() + QLatin1String("      ") + m_watchValues.value(it.key()));
}

void CodeReader::showFileNunmber(const QString& path, const QString& line, const QString&)
{
    QString text;
    QFile file(path);
    // On a missing or unreadable file the text stays empty, so the viewer is cleared and only the
    // message tells why.
    if (!QFileInfo(path).isFile()) {
        emit showMessage(tr("file %1 not exist").arg(path), 3000);
    } else if (!file.open(QIODevice::ReadOnly)) {
        emit showMessage(tr("open file %1 failure").arg(path), 3000);
    } else {
        text = QString::fromUtf8(file.readAll());
    }
    // Read-only is lifted while the text is set, because the editor refuses changes while
    // read-only.
    m_viewer->setReadOnly(false);
    m_viewer->setText(text);
    m_viewer->setReadOnly(true);
    // The shown file follows every file shown, so a margin click names the file in view.
    m_shownFile = path;
    const int number = line.toInt();
    // A line that is not a positive number leaves the arrow and the remembered program counter
    // location as they were.
    if (number > 0) {
        m_viewer->setCursorPosition(number - 1, 0);
        m_viewer->markerDeleteAll(ProgramCounterMarker);
        m_viewer->markerAdd(number - 1, ProgramCounterMarker);
        m_pcFile = path;
        m_pcLine = number;
    }
    refreshBreakpoints();
}

void CodeReader::showSource(const QString& path, const QString& text)
{
    m_viewer->setReadOnly(false);
    m_viewer->setText(text);
    m_viewer->setReadOnly(true);
    m_shownFile = path;
    m_viewer->markerDeleteAll(ProgramCounterMarker);
    // The arrow is redrawn only when this file is the program counter's file, as compared by
    // sameFile.
    if (m_pcLine > 0 && sameFile(path, m_pcFile)) {
        m_viewer->setCursorPosition(m_pcLine - 1, 0);
        m_viewer->markerAdd(m_pcLine - 1, ProgramCounterMarker);
    }
    refreshBreakpoints();
}

void CodeReader::marginClicked(int margin, int line, Qt::KeyboardModifiers)
{
    // Only margin 0, the breakpoint margin, reacts, and only while a file is shown.
    if (margin != 0 || m_shownFile.isEmpty())
        return;
    const int clicked = line + 1;
    QString ownKey = m_shownFile;
    ownKey.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    ownKey += QLatin1Char('*') + QString::number(clicked);
    // A breakpoint on the clicked line of the same file, under any spelling, counts as found. The
    // own key is dropped and the found number is emitted, then the method returns before the
    // iterator is used again.
    for (auto it = m_breakpoints.cbegin(); it != m_breakpoints.cend(); ++it) {
        const QString file = it.key().section(QLatin1Char('*'), 0, 0);
        if (it.key().section(QLatin1Char('*'), 1).toInt() == clicked &&
            sameFile(file, m_shownFile)) {
            const int number = it.value();
            m_breakpoints.remove(ownKey);
            emit removeBreakPoint(number);
            return;
        }
    }
    // With no breakpoint there, a new one is requested with the shown path and the one-based line.
    emit addBreakPoint(m_shownFile, clicked);
}
