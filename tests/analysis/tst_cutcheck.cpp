/*
 * Tests CutCheck, which compares what a read-back cuts out of a task's text with what the
 * generator writes again and what the block keeps, and returns refusals for lost words. Each row
 * spells its pieces as strings. rowPiece turns each string into a range found in the row's text, a
 * kind, a function and the words written again. Every piece also becomes a cut, while "C" rows are
 * cuts only. The check gets the cuts sorted and the pieces in row order, and the test compares the
 * first refusal's function, line and quoted words with the row.
 */
#include "analysis/cutcheck.h"

#include <QTest>

namespace {

// A piece as a row gives it: "kind|text|function|written again", the kind one of S (same),
// W (words), H (head), L (slot head) or C (cut, no piece); the text is found in the row's
// text, and the cut takes it.
struct RowPiece
{
    // Start and end are character offsets into the row's text, with the end exclusive, taken from
    // the first place the described text is found.
    CutCheck::Piece piece;
    // False for "C" rows: their range is cut, but they are not handed to the check as a piece.
    bool isPiece = true;
};

RowPiece rowPiece(const QString& text, const QString& described)
{
    const QStringList parts = described.split(QLatin1Char('|'));
    const QString kind = parts.value(0);
    const QString found = parts.value(1);
    // indexOf finds the first occurrence, so each described text must occur first at the place it
    // is meant for. When the text is absent, start is -1, which the test rejects.
    const int start = int(text.indexOf(found));
    RowPiece row;
    row.piece.start = start;
    row.piece.end = start + int(found.size());
    // Any kind other than S, H and L becomes Words, "W" and "C" included. For "C" the kind is
    // never used, since that piece is not given to the check.
    row.piece.kind = kind == QLatin1String("S")   ? CutCheck::Kind::Same
                     : kind == QLatin1String("H") ? CutCheck::Kind::Head
                     : kind == QLatin1String("L") ? CutCheck::Kind::SlotHead
                                                  : CutCheck::Kind::Words;
    // value() returns an empty string for a part the description leaves out, so "S|text|go|" has
    // nothing written again.
    row.piece.function = parts.value(2);
    row.piece.writtenAgain = parts.value(3);
    row.isPiece = kind != QLatin1String("C");
    return row;
}

} // namespace

// What the read-back cuts is written again or kept in the block; otherwise the check refuses
// at the line of the first word lost, naming its function and quoting the words.
class TestCutCheck : public QObject
{
    Q_OBJECT

private slots:
    void lostWordsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("block");
        // The function and line a refusal names and the words it quotes; no function: none.
        QTest::addColumn<QString>("function");
        // The line is 1-based, and 0 goes with an empty function.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("words");

        // The generator's task-id line. Its piece cuts it together with the line break, while the
        // written-again words leave out ";", and no row refuses that ";".
        const QString id = QStringLiteral("static const uint8_t __cv_id = 0;\n");
        const QString idPiece = QStringLiteral("W|static const uint8_t __cv_id = 0;\n|__cv_id|"
                                               "static const uint8_t __cv_id = 0");
        const QString include = QStringLiteral("#include \"task.h\"");
        // U+FEFF, the byte-order mark character.
        const QString mark(QChar(0xfeff));

        // Lost: a comment, a word, a number, a literal.
        QTest::newRow("comment on a generated line, named by the next declaration")
            << "int a;\n" + include + " // the kernel\n" + id
            << QStringList{"W|" + include + " // the kernel\n||" + include, idPiece} << "int a;\n"
            << "__cv_id" << 2 << "// the kernel";
        // The block holds the same comment words in another order, and that does not count as
        // keeping the comment.
        QTest::newRow("comment in an enumeration, its runs in another order in the block")
            << "enum __cv_state {\n    STATE_off, // the led is off\n};\n"
            << QStringList{"W|enum __cv_state {\n    STATE_off, // the led is off\n};\n|__cv_"
                           "state|enum __cv_state STATE_off"}
            << "// off is the led\n"
            << "__cv_state" << 2 << "// the led is off";
        QTest::newRow("word: an enumerator typed by hand")
            << "enum __cv_state {\n    STATE_off,\n    STATE_extra,\n};\n"
            << QStringList{"W|enum __cv_state {\n    STATE_off,\n    STATE_extra,\n};\n|__cv_"
                           "state|enum __cv_state STATE_off"}
            << ""
            << "__cv_state" << 3 << "STATE_extra";
        // Only the number differs from what is written again, so "7" alone is quoted.
        QTest::newRow("number: an edited id")
            << "static const uint8_t __cv_id = 7;\n"
            << QStringList{"W|static const uint8_t __cv_id = 7;\n|__cv_id|static const uint8_t "
                           "__cv_id = 0"}
            << ""
            << "__cv_id" << 1 << "7";
        QTest::newRow("literal: another header")
            << "#include \"board2.h\"\n" + id
            << QStringList{"W|#include \"board2.h\"\n||" + include, idPiece} << ""
            << "__cv_id" << 1 << "\"board2.h\"";
        // Here the function-less piece comes last and takes __cv_id from the piece before it. The
        // lost words "printf" and the format literal are quoted together, joined by one blank. The
        // macro's name and parameters are not quoted, because the written-again text holds them.
        QTest::newRow("words of a macro edited, the last piece names them")
            << id + "#define xprintf(fmt, x) printf(\"%d\", x)\n"
            << QStringList{idPiece, "W|#define xprintf(fmt, x) printf(\"%d\", x)\n||#define "
                                    "xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)"}
            << ""
            << "__cv_id" << 2 << "printf \"%d\"";
        // In a head piece, the attribute's words are quoted without their parentheses, as
        // "__attribute__ stdcall".
        QTest::newRow("an ignored attribute in a generated head")
            << "static void __attribute__((stdcall)) __cv_state_entry_a()"
            << QStringList{"H|static void __attribute__((stdcall)) "
                           "__cv_state_entry_a()|__cv_state_entry_a|static void "
                           "__cv_state_entry_a"}
            << ""
            << "__cv_state_entry_a" << 1 << "__attribute__ stdcall";
        // A slot-head piece: "register" is missing from the written-again words and is refused on
        // its own.
        QTest::newRow("register on a slot's parameter")
            << "void take(register int v)"
            << QStringList{"L|void take(register int v)|take|void take int v"} << ""
            << "take" << 1 << "register";
        // In these rows, storage words fare differently by kind. On a head, extern is refused
        // here, while a static that is not written again passes. On a slot head, static is refused
        // while extern passes.
        QTest::newRow("extern on a generated function")
            << "extern void __cv_state_entry_a()"
            << QStringList{"H|extern void __cv_state_entry_a()|__cv_state_entry_a|static void "
                           "__cv_state_entry_a"}
            << ""
            << "__cv_state_entry_a" << 1 << "extern";
        QTest::newRow("static on a slot")
            << "static void take(int v)"
            << QStringList{"L|static void take(int v)|take|void take int v"} << ""
            << "take" << 1 << "static";
        // Outside a head a type word is refused, while respelled type words inside a head pass, as
        // the kept rows show.
        QTest::newRow("a type word outside a head")
            << "enum __cv_state {\n    STATE_off, unsigned\n};\n"
            << QStringList{"W|enum __cv_state {\n    STATE_off, unsigned\n};\n|__cv_state|enum "
                           "__cv_state STATE_off"}
            << ""
            << "__cv_state" << 2 << "unsigned";
        // The block's STATE_idle_count contains "idle" only as part of a longer word, which does
        // not keep the comment's word.
        QTest::newRow("a comment's word only inside a word of the block")
            << "enum __cv_state {\n    STATE_idle, // idle\n};\n"
            << QStringList{"W|enum __cv_state {\n    STATE_idle, // idle\n};\n|__cv_state|enum "
                           "__cv_state STATE_idle"}
            << "static int STATE_idle_count;\n"
            << "__cv_state" << 2 << "// idle";
        // Each word of the comment appears somewhere in the block, but spread over two comments
        // and code, it is not kept.
        QTest::newRow("a comment's words spread over the block's comments")
            << "#include \"task.h\" /* the kernel */\n"
            << QStringList{"W|#include \"task.h\" /* the kernel */\n|task|" + include}
            << "// the\nint kernel; // kernel\n"
            << "task" << 1 << "/* the kernel */";
        QTest::newRow("a piece's word that the block holds elsewhere")
            << "#define NOTHING\nvoid take(NOTHING int v)"
            << QStringList{"L|void take(NOTHING int v)|take|void take int v"} << "#define NOTHING\n"
            << "take" << 2 << "NOTHING";
        // A cut outside every piece takes its function from the piece after it, and its comment is
        // quoted whole.
        QTest::newRow("a comment cut outside every piece")
            << "/* gone */\nstatic void go()"
            << QStringList{"C|/* gone */\n", "S|static void go()|go|"} << ""
            << "go" << 1 << "/* gone */";
        QTest::newRow("a byte-order mark past the text's start")
            << id + mark
            << QStringList{"W|" + id + mark + "|__cv_id|static const uint8_t __cv_id = 0"} << ""
            << "__cv_id" << 2 << mark;
        // With only "enum __cv_state" written again, all three enumerators are lost. Their
        // separators collapse to single blanks, and the quote stops at 60 characters: 6 + 1 + 25 +
        // 1 + 27.
        QTest::newRow("lost words quoted collapsed, at most 60 characters")
            << "enum __cv_state {\n    MINE_A,\n    MINE_LONG_NAME_NUMBER_TWO,\n    "
               "MINE_LONG_NAME_NUMBER_THREE_AND_MORE,\n};\n"
            << QStringList{"W|enum __cv_state {\n    MINE_A,\n    MINE_LONG_NAME_NUMBER_TWO,\n    "
                           "MINE_LONG_NAME_NUMBER_THREE_AND_MORE,\n};\n|__cv_state|enum __cv_state"}
            << ""
            << "__cv_state" << 2 << "MINE_A MINE_LONG_NAME_NUMBER_TWO MINE_LONG_NAME_NUMBER_THREE";
        QTest::newRow("words in two pieces: one refusal each")
            << "#include \"a.h\"\n#include \"b.h\"\n"
            << QStringList{"W|#include \"a.h\"\n|one|" + include,
                           "W|#include \"b.h\"\n|two|" + include}
            << ""
            << "one" << 1 << "\"a.h\"";

        // Kept: written again, in the block, in the generator's spelling, or respelled.
        QTest::newRow("a comment kept in the block, its blank lines made fewer")
            << "/** goes\n\n\n    \n on */\nstatic void go()"
            << QStringList{"C|/** goes\n\n\n    \n on */\n", "S|static void go()|go|"}
            << "int a;\n/** goes\n\n on */\n"
            << "" << 0 << "";
        // From the row above on, no refusal is expected, so the function, the line and the words
        // are all empty. In the row above, the block keeps the comment with its four inner line
        // breaks reduced to two. Here a cut word outside every piece passes because the block
        // still holds it.
        QTest::newRow("a word outside every piece kept in the block")
            << "int a;\nkept\nstatic void go()" << QStringList{"C|kept\n", "S|static void go()|go|"}
            << "int a;\nkept\n"
            << "" << 0 << "";
        // An S piece with nothing written again passes, whatever its text.
        QTest::newRow("the generator's spelling is not read")
            << "/****\n** state  <a>  entry **\n****/\n"
            << QStringList{"S|/****\n** state  <a>  entry **\n****/\n||"} << ""
            << "" << 0 << "";
        // The written-again head "static long sigGet long n" lacks int, void and __signed__, yet
        // the head passes.
        QTest::newRow("(void), long int and GNU type words in a head")
            << "int sigGet(__signed__ long int n, void)"
            << QStringList{"H|int sigGet(__signed__ long int n, void)|sigGet|static long sigGet "
                           "long n"}
            << ""
            << "" << 0 << "";
        // The written-again order "volatile const" differs from the text's, and static is not
        // written again. Even so the head passes, with __volatile__ counted as volatile.
        QTest::newRow("static added, const __volatile__ respelled")
            << "static void __cv_state_entry_a(const __volatile__ int x)"
            << QStringList{"H|static void __cv_state_entry_a(const __volatile__ int "
                           "x)|__cv_state_entry_a|void __cv_state_entry_a volatile const int x"}
            << ""
            << "" << 0 << "";
        // Extern on a slot head passes, unlike extern on a generated head above.
        QTest::newRow("extern on a slot")
            << "extern void take(int v)"
            << QStringList{"L|extern void take(int v)|take|void take int v"} << ""
            << "" << 0 << "";
        // The backslash and line break inside the name are joined away, so the text's name matches
        // __cv_state_entry_Wait as written again.
        QTest::newRow("a name split by a line splice")
            << "static void __cv_state_entry_Wa\\\nit()"
            << QStringList{"H|static void __cv_state_entry_Wa\\\nit()|__cv_state_entry_Wait|"
                           "static void __cv_state_entry_Wait"}
            << ""
            << "" << 0 << "";
        // The text holds the six-character escape, while the function and the written-again words
        // hold "é" itself.
        QTest::newRow("a name with a universal character")
            << "static void evt\\u00e9()"
            << QStringList{"H|static void evt\\u00e9()|evt\u00e9|static void evt\u00e9"} << ""
            << "" << 0 << "";
        // The same holds when the escape is the name's first character.
        QTest::newRow("a name that starts with a universal character")
            << "static void \\u00e9vt()"
            << QStringList{"H|static void \\u00e9vt()|\u00e9vt|static void \u00e9vt"} << ""
            << "" << 0 << "";
        // At the start the mark is skipped, and so are the no-break space, the em space and the
        // NUL after the include.
        QTest::newRow("blanks the compiler skips, a byte-order mark at the start")
            << mark + include + "\u00a0\u2003" + QChar(0) + "\n"
            << QStringList{"W|" + mark + include + "\u00a0\u2003" + QChar(0) + "\n||" + include}
            << ""
            << "" << 0 << "";
    }

    void lostWordsAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QFETCH(QString, block);
        QFETCH(QString, function);
        QFETCH(int, line);
        QFETCH(QString, words);
        QList<CutCheck::Piece> given;
        QList<CutRange> cuts;
        // Every described piece is cut, but only real pieces are passed to the check.
        for (const QString& described : std::as_const(pieces)) {
            const RowPiece row = rowPiece(text, described);
            // A described text that is absent from the row's text gives start -1 and fails here,
            // with the description as message.
            QVERIFY2(row.piece.start >= 0, qPrintable(described));
            cuts << CutRange(row.piece.start, row.piece.end);
            if (row.isPiece) {
                given << row.piece;
            }
        }
        // The check gets the cuts sorted by CutRange's own ordering, while the pieces keep the
        // row's order.
        std::sort(cuts.begin(), cuts.end());
        CutCheck check(text, block);
        const QList<TaskSource::Refusal> refusals = check.check(cuts, given);
        // An empty function means the row expects no refusal. On failure, refusals.value(0) gives
        // the first reason as the message, or an empty refusal when the list is empty.
        if (function.isEmpty()) {
            QVERIFY2(refusals.isEmpty(), qPrintable(refusals.value(0).reason));
            return;
        }
        QVERIFY(!refusals.isEmpty());
        QCOMPARE(refusals.first().function, function);
        QCOMPARE(refusals.first().line, line);
        // Every refusal in these rows uses this wording, and only the quoted words differ.
        QCOMPARE(refusals.first().reason,
                 QStringLiteral("what is typed here is not written again: \"%1\": move it into "
                                "the block or delete it")
                     .arg(words));
        // Only the two-piece row expects a second refusal, and every other refused row expects
        // exactly one.
        if (QTest::currentDataTag() == QLatin1String("words in two pieces: one refusal each")) {
            QCOMPARE(refusals.size(), 2);
            QCOMPARE(refusals.at(1).function, QStringLiteral("two"));
            QCOMPARE(refusals.at(1).line, 2);
        } else {
            QCOMPARE(refusals.size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestCutCheck)
#include "tst_cutcheck.moc"
