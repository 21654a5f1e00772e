/*
 * Tests the code editing widget and its lexer on a live, shown widget. It checks that debugger
 * requests take the selected text, that the context menu gains debugger entries only when they are
 * switched on, that completion lists come from an API word list, that call tips find the call
 * around the caret, and that the lexer gives each style its font. Each test builds a fresh Editor
 * fixture and drives the widget through its slots or through simulated keys. It then observes the
 * result through signal spies, or through a RecordingWords list that logs what the widget asked of
 * it.
 */
#include "editor/codeeditwidget.h"
#include "editor/codelexer.h"

#include <Qsci/qsciabstractapis.h>
#include <Qsci/qsciapis.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// A word list that records what the widget asks it.
class RecordingWords : public QsciAbstractAPIs
{
public:
    // Passing the lexer to the QsciAbstractAPIs base attaches this list to that lexer and makes
    // the lexer its QObject parent. The widget therefore queries it for completion and call tips,
    // and the tests can create it with new and never delete it.
    explicit RecordingWords(QsciLexer* lexer) : QsciAbstractAPIs(lexer) {}

    // Counts every request and keeps its context, then appends the same two words whatever was
    // typed. A test can therefore tell that a list was asked for and from which word, without
    // depending on matching.
    void updateAutoCompletionList(const QStringList& context, QStringList& list) override
    {
        ++listRequests;
        listContext = context;
        list << QStringLiteral("xray") << QStringLiteral("xenon");
    }

    // Keeps the context and comma count of the last request and returns a tip only when the first
    // context word is "f". Any other call gets an empty result, so no tip can show.
    QStringList callTips(const QStringList& context, int commas, QsciScintilla::CallTipsStyle,
                         QList<int>&) override
    {
        tipContext = context;
        tipCommas = commas;
        if (context.value(0) == QLatin1String("f")) {
            return {QStringLiteral("f(int a, int b)")};
        }
        return {};
    }

    int listRequests = 0;
    QStringList listContext;
    QStringList tipContext;
    // -1 means callTips was never called; rows that expect no tip compare against this starting
    // value.
    int tipCommas = -1;
};

// Threshold 1 with source AcsAll lets a single typed character open a list. The widget is shown
// because several checks use key clicks and popups.
struct Editor
{
    Editor()
    {
        widget.setUtf8(true);
        widget.setLexer(lexer);
        widget.setAutoCompletionSource(QsciScintilla::AcsAll);
        widget.setAutoCompletionThreshold(1);
        widget.resize(600, 300);
        widget.show();
    }

    // Puts the caret where "|" stands in the line and removes the marker.
    void setLine(const QString& marked)
    {
        const int at = marked.indexOf(QLatin1Char('|'));
        QString text = marked;
        text.remove(at, 1);
        widget.setText(text);
        widget.setCursorPosition(0, at);
    }

    // The widget is declared before the lexer, so it already exists when the lexer's initializer
    // makes it the lexer's parent; the widget then deletes the lexer.
    CodeEditWidget widget;
    CodeLexer* lexer = new CodeLexer(&widget);
};

} // namespace

class TestCodeEditWidget : public QObject
{
    Q_OBJECT

private slots:
    // Columns 4 to 11 of "int counter;" cover exactly "counter". Without a selection, none of the
    // three signals may be emitted at all.
    void debuggerRequestsTakeTheSelection_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QStringList>("emitted");
        QTest::newRow("nothing selected") << false << QStringList{};
        QTest::newRow("counter selected") << true << QStringList{"counter"};
    }

    // Each of the three debugger slots is called once. Every spy must then hold exactly the
    // emitted list: no call when nothing is selected, one call carrying the selected word
    // otherwise.
    void debuggerRequestsTakeTheSelection()
    {
        QFETCH(bool, select);
        QFETCH(QStringList, emitted);
        Editor editor;
        editor.widget.setText(QStringLiteral("int counter;\n"));
        if (select) {
            editor.widget.setSelection(0, 4, 0, 11);
        }
        QSignalSpy watch(&editor.widget, &CodeEditWidget::watchValue);
        QSignalSpy read(&editor.widget, &CodeEditWidget::readPoint);
        QSignalSpy access(&editor.widget, &CodeEditWidget::accessPoint);
        editor.widget.slotWatchValue();
        editor.widget.slotReadPoint();
        editor.widget.slotAccessPoint();
        // The same expectation is checked for watch, read and access, so the three slots must
        // treat the selection alike.
        for (QSignalSpy* spy : {&watch, &read, &access}) {
            QStringList texts;
            for (const QList<QVariant>& call : *spy) {
                texts << call.at(0).toString();
            }
            QCOMPARE(texts, emitted);
        }
    }

    // With entries on, a separator and three entries are appended. In an empty document they are
    // present but disabled.
    void contextMenuCarriesDebuggerEntriesOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("off") << false << "int counter;" << QStringList{} << false;
        const QStringList three{"", "Watch", "Read Watch Point", "Access Watch Point"};
        QTest::newRow("on") << true << "int counter;" << three << true;
        QTest::newRow("on, empty document") << true << "" << three << false;
    }

    // A standard menu is built first only to learn how many actions come before the debugger part.
    // debuggerEntries is set between the two calls, so the standard menu never sees it.
    void contextMenuCarriesDebuggerEntriesOnlyWhenSwitchedOn()
    {
        QFETCH(bool, entries);
        QFETCH(QString, text);
        QFETCH(QStringList, added);
        QFETCH(bool, enabled);
        Editor editor;
        editor.widget.setText(text);
        std::unique_ptr<QMenu> standard(editor.widget.createStandardContextMenu());
        editor.widget.debuggerEntries = entries;
        std::unique_ptr<QMenu> menu(editor.widget.createContextMenu());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), standard->actions().size() + added.size());
        QStringList texts;
        // Only the actions after the standard ones are inspected; none of them may carry a
        // shortcut.
        for (int i = standard->actions().size(); i < actions.size(); ++i) {
            texts << actions.at(i)->text();
            QVERIFY(actions.at(i)->shortcut().isEmpty());
            // Separators are left out of the enabled check because their enabled state carries no
            // meaning here.
            if (!actions.at(i)->isSeparator()) {
                QCOMPARE(actions.at(i)->isEnabled(), enabled);
            }
        }
        QCOMPARE(texts, added);
        if (entries && enabled) {
            editor.widget.setSelection(0, 4, 0, 11);
            QSignalSpy watch(&editor.widget, &CodeEditWidget::watchValue);
            // The offset + 1 skips the separator to reach "Watch". Triggering it must emit
            // watchValue once with the word selected just before.
            actions.at(standard->actions().size() + 1)->trigger();
            QCOMPARE(watch.count(), 1);
            QCOMPARE(watch.at(0).at(0).toString(), QStringLiteral("counter"));
        }
    }

    // AcsDocument gives no list at all, even though "alph" matches a word in the text; AcsAll and
    // AcsAPIs open a list.
    void completionOffersApiWordsOnly_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("list");
        QTest::newRow("document: no list") << int(QsciScintilla::AcsDocument) << false;
        QTest::newRow("all: the API words") << int(QsciScintilla::AcsAll) << true;
        QTest::newRow("APIs") << int(QsciScintilla::AcsAPIs) << true;
    }

    void completionOffersApiWordsOnly()
    {
        QFETCH(int, source);
        QFETCH(bool, list);
        Editor editor;
        // The QsciAPIs list attaches to the lexer in the same way as RecordingWords and is owned
        // by it.
        auto* words = new QsciAPIs(editor.lexer);
        words->add(QStringLiteral("alphaApi"));
        QSignalSpy prepared(words, &QsciAPIs::apiPreparationFinished);
        // prepare() builds the word table in the background. The wait for apiPreparationFinished,
        // up to 5000 ms, keeps varDef from querying an empty table.
        words->prepare();
        QVERIFY(prepared.wait(5000));
        editor.widget.setAutoCompletionSource(QsciScintilla::AutoCompletionSource(source));
        QCOMPARE(int(editor.widget.autoCompletionSource()), source);
        // "alphaDocument" stands in the text: it is never offered.
        editor.setLine(QStringLiteral("int alphaDocument; alph|"));
        QSignalSpy asked(&editor.widget, &CodeEditWidget::updateCompletion);
        // varDef asks for the list; when a list opens, updateCompletion must have been emitted
        // exactly once, and not at all otherwise.
        editor.widget.varDef();
        QCOMPARE(editor.widget.isListActive(), list);
        QCOMPARE(asked.count(), list ? 1 : 0);
        if (list) {
            // A single API word is inserted only with AcusAlways; the list
            // shows it, the document's word is not in it.
            QTest::keyClick(&editor.widget, Qt::Key_Return);
            QCOMPARE(editor.widget.text(), QStringLiteral("int alphaDocument; alphaApi"));
        }
    }

    void callTipExFindsTheCallAroundTheCaret_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("tip");
        QTest::addColumn<int>("commas");
        QTest::addColumn<bool>("listAsked");
        QTest::newRow("second argument") << "f(a, b|)" << true << 1 << false;
        QTest::newRow("nested call skipped (changed)") << "f(g(a), b|)" << true << 1 << false;
        QTest::newRow("parenthesis after the caret") << "x |f(a)" << true << 0 << false;
        QTest::newRow("line start: nothing") << "\n|f(a)" << false << -1 << false;
        QTest::newRow("no parenthesis: completion") << "x| = abc" << false << -1 << true;
    }

    void callTipExFindsTheCallAroundTheCaret()
    {
        QFETCH(QString, line);
        QFETCH(bool, tip);
        QFETCH(int, commas);
        QFETCH(bool, listAsked);
        Editor editor;
        auto* words = new RecordingWords(editor.lexer);
        QString text = line;
        const int at = text.indexOf(QLatin1Char('|'));
        text.remove(at, 1);
        editor.widget.setText(text);
        // SCI_GOTOPOS takes a document position counted across the "\n", which the "\n|f(a)" row
        // needs and setLine cannot give. The texts are ASCII, so bytes and characters agree.
        editor.widget.SendScintilla(QsciScintilla::SCI_GOTOPOS, at);
        editor.widget.callTipEx();
        QCOMPARE(editor.widget.isCallTipActive(), tip);
        QCOMPARE(words->tipCommas, commas);
        if (tip) {
            // The context is the function word followed by an empty word.
            QCOMPARE(words->tipContext, (QStringList{"f", ""}));
        }
        QCOMPARE(words->listRequests > 0, listAsked);
    }

    // While the tip for "f(" is shown, typing "x" must still open the list, asked with "x" as the
    // first context word.
    void typingUnderACallTipOpensTheList()
    {
        Editor editor;
        auto* words = new RecordingWords(editor.lexer);
        editor.setLine(QStringLiteral("f(|)"));
        editor.widget.callTipEx();
        QVERIFY(editor.widget.isCallTipActive());
        QTest::keyClick(&editor.widget, Qt::Key_X);
        QVERIFY(editor.widget.isListActive());
        QCOMPARE(words->listContext.value(0), QStringLiteral("x"));
    }

    // While setWordsPending(true) holds, varDef shows nothing. Clearing the flag shows the held
    // list without a second varDef call.
    void listAskedWhileWordsArePreparedShowsWhenTheyAreReady()
    {
        Editor editor;
        new RecordingWords(editor.lexer);
        editor.setLine(QStringLiteral("x|"));
        editor.widget.setWordsPending(true);
        editor.widget.varDef();
        QVERIFY(!editor.widget.isListActive());
        editor.widget.setWordsPending(false);
        QVERIFY(editor.widget.isListActive());
    }

    // Three groups of style numbers: the first gets Arial at 9 points and normal weight, the
    // second consolas at 12 and bold. The last group keeps the default font set from codeFont(12).
    void lexerFonts_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("weight");
        const int normal = QFont::Normal;
        const int bold = QFont::Bold;
        // addRow names each row by its style number, so a failure names the exact style.
        for (int style : {1, 2, 3, 15, 17, 18, 26, 65, 90, 6, 7, 12, 13, 14, 21, 22, 70, 86}) {
            QTest::addRow("small %d", style) << style << "Arial" << 9 << normal;
        }
        for (int style : {5, 10, 69, 74}) {
            QTest::addRow("bold %d", style) << style << "consolas" << 12 << bold;
        }
        for (int style : {0, 4, 9, 11, 16, 64}) {
            QTest::addRow("default %d", style) << style << "consolas" << 12 << normal;
        }
    }

    void lexerFonts()
    {
        QFETCH(int, style);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(int, weight);
        CodeLexer lexer;
        // The default font is set first, so the rows for the last group test that the styles
        // inherit it unchanged.
        lexer.setDefaultFont(CodeLexer::codeFont(12));
        const QFont font = lexer.defaultFont(style);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), points);
        QCOMPARE(int(font.weight()), weight);
        // Every style must report fixed pitch, the Arial rows included.
        QVERIFY(font.fixedPitch());
        if (family == QLatin1String("consolas")) {
            // The Monospace hint is checked only for consolas rows; the Arial rows are not
            // required to carry it.
            QCOMPARE(font.styleHint(), QFont::Monospace);
        }
    }
};

QTEST_MAIN(TestCodeEditWidget)
#include "tst_codeeditwidget.moc"
