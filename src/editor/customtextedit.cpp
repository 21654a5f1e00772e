/*
 * Wraps one QScintilla widget as the program's C editor. The constructor sets up the widget, its
 * lexer, margins, error marker and a QsciAPIs word list; most other methods forward to the widget.
 * Completion words live in m_words and reach QScintilla only through prepareWords, which runs one
 * preparation at a time using m_preparing and m_prepareAgain. Formatting pipes the text through an
 * external formatter under a timeout and applies the output only if the text is unchanged. Checks
 * gather text, compile flags and in-memory files in a Check, parse them with libclang, and report
 * declarations and diagnostics through signals and red margin markers.
 */
#include "editor/customtextedit.h"

#include "analysis/compileflags.h"
#include "analysis/completionword.h"
#include "analysis/slotprototypes.h"
#include "analysis/utf8columns.h"
#include "codegen/parseprototype.h"
#include "codegen/sourcegenerator.h"
#include "editor/codeeditwidget.h"
#include "editor/codelexer.h"
#include "editor/editorlog.h"
#include "editor/formattercommand.h"
#include "model/project.h"

#include <Qsci/qsciapis.h>

#include <QFileInfo>
#include <QPalette>

#include <climits>

namespace {

// libclang's name of the editor text, which is never on the disk.
const QString mainFileName = QStringLiteral("dummyfile.c");
// Marker number for diagnostic lines; margin 0's mask, 1 << errorMarker, lets only this marker
// show there.
constexpr int errorMarker = 20;
constexpr int messageTime = 3000;

// A declaration found in the main file, with libclang's 1-based line and its column in UTF-8
// bytes.
struct Declaration
{
    int line;
    int column;
    QString name;
};

CXChildVisitResult collectDeclaration(CXCursor cursor, CXCursor, CXClientData data)
{
    // Cursors located in included headers are skipped. Returning Continue never recurses, so only
    // direct children of the visited cursor are seen.
    if (clang_Location_isFromMainFile(clang_getCursorLocation(cursor))) {
        const CXSourceLocation start = clang_getRangeStart(clang_getCursorExtent(cursor));
        unsigned line = 0;
        unsigned column = 0;
        clang_getFileLocation(start, nullptr, &line, &column, nullptr);
        static_cast<QList<Declaration>*>(data)->append(
            {static_cast<int>(line), static_cast<int>(column),
             takeString(clang_getCursorSpelling(cursor))});
    }
    return CXChildVisit_Continue;
}

// The function gotoFunctionBody looks for, handed to the visitor as its data.
struct FunctionSearch
{
    QString name;
    int rank = INT_MAX;
    int line = 0;
};

CXChildVisitResult findFunction(CXCursor cursor, CXCursor, CXClientData data)
{
    auto* search = static_cast<FunctionSearch*>(data);
    if (clang_getCursorKind(cursor) != CXCursor_FunctionDecl ||
        !clang_Location_isFromMainFile(clang_getCursorLocation(cursor))) {
        return CXChildVisit_Continue;
    }
    const QString name = takeString(clang_getCursorSpelling(cursor));
    // Any function whose name starts with the searched name is a candidate, e.g. searching init
    // also matches init_motor.
    if (!name.startsWith(search->name)) {
        return CXChildVisit_Continue;
    }
    // An exact name beats a longer one, a definition its prototype; among
    // equals the first in the text wins.
    const int rank = (name == search->name ? 0 : 2) + (clang_isCursorDefinition(cursor) ? 0 : 1);
    // Ranks: 0 for an exact definition, 1 for an exact prototype, 2 for a longer-named definition,
    // 3 for a longer-named prototype.
    if (rank < search->rank) {
        const CXSourceRange extent = clang_getCursorExtent(cursor);
        unsigned startLine = 0;
        unsigned endLine = 0;
        clang_getFileLocation(clang_getRangeStart(extent), nullptr, &startLine, nullptr, nullptr);
        clang_getFileLocation(clang_getRangeEnd(extent), nullptr, &endLine, nullptr, nullptr);
        search->rank = rank;
        search->line = static_cast<int>(endLine > startLine ? endLine - 1 : startLine);
    }
    // Rank 0 cannot be beaten, so the walk stops at the first exact definition.
    return search->rank == 0 ? CXChildVisit_Break : CXChildVisit_Continue;
}

} // namespace

// One check of the text: what libclang is given and what it made of it.
class CustomTextEdit::Check
{
public:
    // columns is built from the same text libclang receives, so positions convert against exactly
    // what was parsed.
    explicit Check(const QString& text) : text(text), columns(text) {}

    QString text;
    QString mainFile;
    Utf8Columns columns;
    UnsavedFiles unsaved;
    QStringList arguments;
    TranslationUnit unit;
};

CustomTextEdit::CustomTextEdit(QWidget* parent) : CodeEditor(parent)
{
    // Widget and lexer are children of the given parent, not of this object. The QPointer members
    // become null if that parent deletes them first, which is why most methods test m_widget.
    m_widget = new CodeEditWidget(parent);
    CodeEditWidget* widget = m_widget;

    m_lexer = new CodeLexer(parent);
    m_lexer->setColor(QColor(Qt::gray), QsciLexerCPP::CommentLine);
    m_lexer->setDefaultFont(CodeLexer::codeFont(12));
    m_lexer->setFoldAtElse(true);
    m_lexer->setFoldComments(true);
    m_lexer->setFoldCompact(true);
    m_lexer->setFoldPreprocessor(true);

    widget->setUtf8(true);
    widget->setTabWidth(0);
    widget->setTabIndents(false);
    widget->setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    widget->setLexer(m_lexer);

    // The word list is a child of the lexer and goes with it; the destructor cancels a running
    // preparation before that can happen.
    m_apis = new QsciAPIs(m_lexer);
    // A finished and a cancelled preparation both end the current run, so both lead to
    // preparationEnded.
    connect(m_apis, &QsciAPIs::apiPreparationFinished, this, &CustomTextEdit::preparationEnded);
    connect(m_apis, &QsciAPIs::apiPreparationCancelled, this, &CustomTextEdit::preparationEnded);
    clearApis();

    widget->setAutoCompletionSource(QsciScintilla::AcsAll);
    widget->setAutoCompletionCaseSensitivity(true);
    widget->setAutoCompletionThreshold(1);
    widget->setAutoIndent(true);
    widget->setIndentationGuides(true);
    widget->setIndentationsUseTabs(false);
    widget->setIndentationWidth(4);
    widget->setWhitespaceVisibility(QsciScintilla::WsInvisible);
    widget->setWhitespaceSize(2);
    widget->setCaretLineVisible(true);
    widget->setCaretLineBackgroundColor(QColor(QStringLiteral("gainsboro")));
    QPalette palette = widget->palette();
    // Every colour group gets the white background, so the text area stays white when the window
    // is inactive or the editor is disabled.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        palette.setBrush(static_cast<QPalette::ColorGroup>(group), widget->backgroundRole(),
                         QBrush(Qt::white));
    }
    widget->setPalette(palette);
    widget->setMarginsBackgroundColor(Qt::white);
    widget->setMarginLineNumbers(0, false);
    widget->setMarginType(0, QsciScintilla::SymbolMargin);
    // Margin 0 becomes a narrow symbol margin that shows only the red error triangle.
    widget->setMarginMarkerMask(0, 1 << errorMarker);
    widget->setMarginWidth(0, 18);
    widget->setMarginSensitivity(0, false);
    widget->markerDefine(QsciScintilla::DownTriangle, errorMarker);
    widget->setMarkerBackgroundColor(QColor(Qt::red), errorMarker);
    widget->setMarkerForegroundColor(QColor(Qt::red), errorMarker);
    widget->setMarginsFont(CodeLexer::codeFont(12));
    // This face, set after the 12-point one, is the one the margins end up with: 9-point Consolas
    // at black weight.
    QFont marginFont = CodeLexer::codeFont(9);
    marginFont.setFamily(QStringLiteral("Consolas"));
    marginFont.setWeight(QFont::Black);
    marginFont.setItalic(false);
    widget->setMarginsFont(marginFont);
    widget->setMarginLineNumbers(1, true);
    // Width is measured on the text 1000, enough room for four-digit line numbers.
    widget->setMarginWidth(1, QStringLiteral("1000"));
    widget->setMarginMarkerMask(1, 0);
    widget->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, 0);
    // Indicator 0 becomes current for later fills, and all 32 indicators draw under the text, so
    // highlights never hide characters.
    for (int indicator = 0; indicator < 32; ++indicator) {
        widget->SendScintilla(QsciScintilla::SCI_INDICSETUNDER, indicator, true);
    }

    // Changes made while modificationNotice is off, as during setText's load, are not forwarded.
    connect(widget, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (m_widget && m_widget->modificationNotice) {
            emit modificationChanged(modified);
        }
    });

    // Standard error is read separately, so formatFinish can quote its first line on failure.
    m_formatter.mergeErrorOutput = false;
    connect(&m_formatter, &QProcess::finished, this, &CustomTextEdit::formatFinish);
    m_formatLimit.setSingleShot(true);
    connect(&m_formatLimit, &QTimer::timeout, this, &CustomTextEdit::formatTimedOut);

    // Diagnostics go to the lists and the log, never to standard error.
    m_index.reset(clang_createIndex(0, 0));
}

CustomTextEdit::~CustomTextEdit()
{
    // The formatter's end must not reach a component half destroyed.
    disconnect(&m_formatter, nullptr, this, nullptr);
    m_formatter.stop();
    if (m_widget) {
        disconnect(m_widget, nullptr, this, nullptr);
    }
    // A preparation still running when the lexer goes crashes QScintilla's
    // worker; the lexer and its word list go after this component.
    if (m_apis) {
        disconnect(m_apis, nullptr, this, nullptr);
        if (m_preparing) {
            m_apis->cancelPreparation();
        }
    }
}

QWidget* CustomTextEdit::editorWidget() const
{
    return m_widget;
}

CodeEditWidget* CustomTextEdit::editWidget() const
{
    return m_widget;
}

void CustomTextEdit::zoomIn()
{
    if (m_widget) {
        m_widget->zoomIn();
    }
}

void CustomTextEdit::zoomOut()
{
    if (m_widget) {
        m_widget->zoomOut();
    }
}

void CustomTextEdit::zoomTo(int size)
{
    if (m_widget) {
        m_widget->zoomTo(size);
    }
}

void CustomTextEdit::setText(const QString& text)
{
    if (!m_widget) {
        return;
    }
    // With notice off, loading a text does not report the editor as modified to its owner.
    m_widget->modificationNotice = false;
    m_widget->setText(text);
    m_widget->modificationNotice = true;
}

QString CustomTextEdit::text() const
{
    return m_widget ? m_widget->text() : QString();
}

void CustomTextEdit::setReadOnly(bool readOnly)
{
    if (m_widget) {
        m_widget->setReadOnly(readOnly);
    }
}

bool CustomTextEdit::isReadOnly() const
{
    return m_widget && m_widget->isReadOnly();
}

void CustomTextEdit::setFilePath(const QString& path)
{
    m_filePath = path;
}

void CustomTextEdit::setCompileFlagsPath(const QString& path)
{
    m_compileFlagsPath = path;
}

void CustomTextEdit::setIncludeFolders(const QString& folders)
{
    m_includeFolders = folders;
}

void CustomTextEdit::setProject(Project* project, const QString& projectFile)
{
    m_project = project;
    m_projectFile = projectFile;
}

void CustomTextEdit::clearApis()
{
    // Starts a preparation with an empty list, which clears QScintilla's words.
    m_words.clear();
    prepareWords();
}

void CustomTextEdit::setCompletionWords(const QStringList& words)
{
    // clearApis and addApis each call prepareWords. The second call arrives while the first run is
    // active, so it is deferred through m_prepareAgain and then runs with the full new list.
    clearApis();
    addApis(words);
}

void CustomTextEdit::addApis(const QStringList& words)
{
    m_words += words;
    prepareWords();
}

bool CustomTextEdit::parseInterface(Interface& target) const
{
    return parsePrototype(target, text());
}

void CustomTextEdit::prepareWords()
{
    // QScintilla skips a preparation asked for while one runs, and at its
    // end puts back the words that one started with: words are handed over
    // only between preparations, and a preparation asked meanwhile runs
    // after the running one.
    if (m_preparing) {
        m_prepareAgain = true;
        return;
    }
    m_preparing = true;
    // The widget's pending flag stays set from here until a run ends with no rerun waiting.
    if (m_widget) {
        m_widget->setWordsPending(true);
    }
    // The list is rebuilt from all of m_words on every run, so a deferred run picks up every word
    // added meanwhile.
    m_apis->clear();
    for (const QString& word : std::as_const(m_words)) {
        m_apis->add(word);
    }
    m_apis->prepare();
}

void CustomTextEdit::preparationEnded()
{
    m_preparing = false;
    if (m_prepareAgain) {
        m_prepareAgain = false;
        // QScintilla still holds the ended preparation while it reports
        // the end: a new one asked from here would be skipped.
        m_preparing = true;
        // Calls to prepareWords before this queued call runs only set m_prepareAgain again; the
        // rerun already takes the latest m_words.
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_preparing = false;
                prepareWords();
            },
            Qt::QueuedConnection);
        return;
    }
    // Reached only when no rerun is waiting.
    if (m_widget) {
        m_widget->setWordsPending(false);
    }
}

void CustomTextEdit::varDef()
{
    if (m_widget) {
        m_widget->varDef();
    }
}

void CustomTextEdit::callTipEx()
{
    if (m_widget) {
        m_widget->callTipEx();
    }
}

// Formatting ---------------------------------------------------------------

void CustomTextEdit::startFomart()
{
    // One run at a time; a request while the formatter is still running is dropped.
    if (!m_widget || m_formatter.state() != QProcess::NotRunning) {
        return;
    }
    // Kept so that formatFinish can tell whether the user edited the text during the run.
    m_formatInput = m_widget->text();
    const QByteArray bytes = m_formatInput.toUtf8();
    // The command is chosen from m_tools and builds its arguments from the UTF-8 bytes of the
    // text.
    const FormatterCommand command = FormatterCommand::choose(m_tools);
    m_formatter.arguments = command.arguments(bytes);
    m_formatTimedOut = false;
    if (!m_formatter.startProcess()) {
        // The code view shows its own text once this returns: this one
        // comes after it.
        const QString what = m_formatter.errorString();
        QMetaObject::invokeMethod(
            this, [this, what]() { formatFailed(what); }, Qt::QueuedConnection);
        return;
    }
    // The text goes in on standard input; closing the channel signals its end. The timeout starts
    // only once the process has started.
    m_formatter.write(bytes);
    m_formatter.closeWriteChannel();
    m_formatLimit.start(m_formatTimeout);
}

void CustomTextEdit::formatTimedOut()
{
    // Set before stopping, so formatFinish treats this run as a failure whenever its finish
    // arrives.
    m_formatTimedOut = true;
    m_formatter.stop();
}

void CustomTextEdit::formatFinish(int exitCode, QProcess::ExitStatus exitStatus)
{
    m_formatLimit.stop();
    const QByteArray output = m_formatter.readAllStandardOutput();
    const QByteArray errors = m_formatter.readAllStandardError();
    m_formatter.close();
    // A timeout, a crash or a nonzero exit is a failure. The message shows the first line of
    // standard error, or the program name when the run timed out or that line is blank. For
    // example, errors "bad flag\nmore" give "Format failed: bad flag".
    if (m_formatTimedOut || exitStatus != QProcess::NormalExit || exitCode != 0) {
        const QString firstError = QString::fromUtf8(errors).section(QLatin1Char('\n'), 0, 0);
        formatFailed(m_formatTimedOut || firstError.trimmed().isEmpty() ? m_formatter.program()
                                                                        : firstError);
        return;
    }
    if (!m_widget) {
        return;
    }
    // The output was made from the saved input, so it is discarded rather than applied over newer
    // typing.
    if (m_widget->text() != m_formatInput) {
        emit showMessage(tr("Format dropped: the text changed meanwhile."), messageTime);
        return;
    }
    // Output is cut at its first NUL byte, e.g. "int a;\0x" keeps "int a;".
    const int end = output.indexOf('\0');
    const QString formatted = QString::fromUtf8(end < 0 ? output : output.left(end));
    // Not through setText: the result is an edit of the text like the user's.
    m_widget->setText(formatted);
}

void CustomTextEdit::formatFailed(const QString& what)
{
    emit showMessage(tr("Format failed: %1").arg(what), messageTime);
}

// Jump into a function -----------------------------------------------------

void CustomTextEdit::gotoFunctionBody(const QString& name)
{
    if (!m_widget) {
        return;
    }
    // The fixed name is stored as well, so later calls reuse it.
    if (m_filePath.isEmpty()) {
        m_filePath = QStringLiteral("dummy.cpp");
    }
    UnsavedFiles unsaved;
    unsaved.add(m_filePath, m_widget->text());
    // Parsed with only -I., not with the project's compile flags that the checks use.
    const TranslationUnit unit = parseUnit(m_index.get(), m_filePath, {QStringLiteral("-I.")},
                                           unsaved, CXTranslationUnit_PrecompiledPreamble);
    FunctionSearch search;
    search.name = name;
    if (unit) {
        clang_visitChildren(clang_getTranslationUnitCursor(unit.get()), findFunction, &search);
    }
    // Line stays 0 when the parse failed or no name matched. The found line is 1-based, so the
    // cursor goes to line - 1.
    if (search.line < 1) {
        emit showMessage(tr("Error find function: %1").arg(name), messageTime);
        return;
    }
    m_widget->setCursorPosition(search.line - 1, 0);
}

// Checks and completion ----------------------------------------------------

bool CustomTextEdit::startCheck(Check& check, bool logFlags)
{
    // The project folder is the compile-flags file's, as for the read-back: the checks
    // must see the text with the flags that decide whether it reads back.
    QString projectFolder;
    // The compile-flags file's folder comes first, then the project file's folder; with neither,
    // no parse is run.
    if (!m_compileFlagsPath.isEmpty()) {
        projectFolder = QFileInfo(m_compileFlagsPath).absolutePath();
    } else if (m_project && !m_projectFile.isEmpty()) {
        projectFolder = QFileInfo(m_projectFile).absolutePath();
    }
    if (projectFolder.isEmpty()) {
        qCDebug(lcEditor) << "not set clang_complete";
        emit showMessage(tr("loading project setting."), messageTime);
        return false;
    }
    QString folders = m_includeFolders;
    // The project's include setting is appended on its own line unless it equals the editor's own,
    // e.g. "inc" and "lib" give "inc\nlib".
    if (m_project && !m_project->includesetting.isEmpty() &&
        m_project->includesetting != m_includeFolders) {
        folders += QLatin1Char('\n') + m_project->includesetting;
    }
    const QString generatedFolder = CompileFlags::generatedFolder(projectFolder);
    // Beside the generated sources, so that quoted includes are found as the build and
    // the read-back find them.
    check.mainFile = generatedFolder + QLatin1Char('/') + mainFileName;
    // The task header and global types come from memory: the header is built from the project's
    // header text and the checked text. The check therefore does not depend on files written by
    // the build.
    if (m_project) {
        check.unsaved.add(generatedFolder + QLatin1String("/task.h"),
                          partialTaskHeader(m_project->headerText, check.text));
        check.unsaved.add(generatedFolder + QLatin1String("/globaltype.h"),
                          SourceGenerator(m_project).globalTypeText());
    }
    const CompileFlags flags = CompileFlags::forProject(projectFolder, folders);
    if (logFlags) {
        for (const QString& line : flags.fileLines()) {
            qCDebug(lcEditor).noquote() << line;
        }
    }
    check.arguments = flags.arguments();
    // The main file is added last, after the headers; the unit uses libclang's default reparse
    // options.
    check.unsaved.add(check.mainFile, check.text);
    check.unit = parseUnit(m_index.get(), check.mainFile, check.arguments, check.unsaved,
                           clang_defaultReparseOptions(nullptr));
    // The same empty entries that begin a report are sent and the markers removed, as at the start
    // of a report, before the message.
    if (!check.unit) {
        emit showVar(0, 0, QString(), true);
        clearMarks();
        emit showError(0, 0, QString(), true);
        emit showMessage(tr("libclang could not parse the text with these compile flags."),
                         messageTime);
        return false;
    }
    return true;
}

void CustomTextEdit::reportDeclarations(Check& check)
{
    QList<Declaration> declarations;
    clang_visitChildren(clang_getTranslationUnitCursor(check.unit.get()), collectDeclaration,
                        &declarations);
    for (const Declaration& declaration : declarations) {
        // libclang's byte column is turned into a character column of the checked text for the
        // lists.
        emit showVar(declaration.line,
                     check.columns.toCharColumn(declaration.line, declaration.column),
                     declaration.name, false);
    }
}

void CustomTextEdit::reportDiagnostics(Check& check)
{
    const unsigned count = clang_getNumDiagnostics(check.unit.get());
    for (unsigned i = 0; i < count; ++i) {
        const Diagnostic diagnostic(clang_getDiagnostic(check.unit.get(), i));
        CXFile file = nullptr;
        unsigned line = 0;
        unsigned column = 0;
        clang_getFileLocation(clang_getDiagnosticLocation(diagnostic.get()), &file, &line, &column,
                              nullptr);
        // Only diagnostics located in the checked text itself are shown; those in headers or with
        // no file are skipped.
        if (!file || takeString(clang_getFileName(file)) != check.mainFile) {
            continue;
        }
        const int lineNumber = static_cast<int>(line);
        if (m_widget) {
            // Scintilla lines are 0-based while libclang's are 1-based.
            m_widget->markerAdd(lineNumber - 1, errorMarker);
        }
        // The last argument is true only for the first diagnostic in libclang's order.
        emit showError(lineNumber, check.columns.toCharColumn(lineNumber, static_cast<int>(column)),
                       takeString(clang_getDiagnosticSpelling(diagnostic.get())), i == 0);
    }
}

void CustomTextEdit::clearMarks()
{
    if (m_widget) {
        m_widget->markerDeleteAll(errorMarker);
    }
}

bool CustomTextEdit::updateError()
{
    // The text is taken once, so the parse, column conversions and reports all use the same copy.
    Check check(text());
    if (!startCheck(check, true)) {
        return false;
    }
    emit showVar(0, 0, QString(), true);
    reportDeclarations(check);
    clearMarks();
    emit showError(0, 0, QString(), true);
    reportDiagnostics(check);
    return true;
}

bool CustomTextEdit::updateCompletion()
{
    Check check(text());
    if (!startCheck(check, false)) {
        return false;
    }
    // Completion results replace every word, including those set through setCompletionWords.
    m_words.clear();
    int line = 0;
    int index = 0;
    if (m_widget) {
        m_widget->getCursorPosition(&line, &index);
    }
    // The cursor's 0-based line and index become libclang's 1-based line and byte column.
    const int column = check.columns.toByteColumn(line + 1, index + 1);
    const CompletionResults results(clang_codeCompleteAt(
        check.unit.get(), check.mainFile.toUtf8().constData(), static_cast<unsigned>(line + 1),
        static_cast<unsigned>(column), check.unsaved.data(), check.unsaved.count(),
        clang_defaultCodeCompleteOptions()));
    // Returns true with m_words emptied but no preparation started; no declarations or diagnostics
    // are reported on this path.
    if (!results || results->NumResults == 0) {
        qCDebug(lcEditor) << "Error: Could not complete";
        return true;
    }
    // Sorted before conversion, so the words reach QScintilla in libclang's sorted order.
    clang_sortCodeCompletionResults(results->Results, results->NumResults);
    for (unsigned i = 0; i < results->NumResults; ++i) {
        m_words << completionWord(completionChunks(results->Results[i].CompletionString));
    }
    // A new preparation starts; the rest repeats updateError's report from the same check.
    prepareWords();
    clearMarks();
    emit showError(0, 0, QString(), true);
    emit showVar(0, 0, QString(), true);
    reportDeclarations(check);
    clearMarks();
    emit showError(0, 0, QString(), true);
    reportDiagnostics(check);
    return true;
}

void CustomTextEdit::gotoPosition(int line, int index)
{
    CodeEditWidget* widget = editWidget();
    widget->setFocus(Qt::OtherFocusReason);
    widget->setCursorPosition(line, index);
}

bool CustomTextEdit::findFirst(const QString& text, bool regex, bool caseSensitive, bool wholeWords,
                               bool wrap, bool forward)
{
    return editWidget()->findFirst(text, regex, caseSensitive, wholeWords, wrap, forward);
}

bool CustomTextEdit::findNext()
{
    return editWidget()->findNext();
}

void CustomTextEdit::setAbsPosition(int offset)
{
    // Scintilla counts bytes of UTF-8; the offset counts characters.
    const QString content = text();
    // The offset is clamped first: -5 becomes 0 and a value past the end becomes the length. For
    // example, text "é a" with offset 2 takes "é ", which is 3 bytes.
    const int characters = qBound(0, offset, int(content.size()));
    const int bytes = int(content.left(characters).toUtf8().size());
    CodeEditWidget* widget = editWidget();
    // SCI_GOTOPOS moves the caret to the byte position and scrolls it into view.
    widget->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, bytes);
    widget->setFocus(Qt::OtherFocusReason);
}
