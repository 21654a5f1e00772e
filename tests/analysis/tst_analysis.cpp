/*
 * Data-driven Qt Test cases for the analysis helpers: spelling a libclang completion result as one
 * word, finding slot definitions in a source text, building a partial task header from them,
 * converting columns between UTF-8 bytes and characters, and choosing compile flags. Each _data
 * slot fills a table of named rows, and its partner fetches one row at a time with QFETCH and
 * compares the helper's output with it. The chunk helper builds completion chunks, nested ones
 * included, so that rows can be written inline. QTEST_GUILESS_MAIN runs the private slots without
 * a GUI.
 */
#include "analysis/compileflags.h"
#include "analysis/completionword.h"
#include "analysis/slotprototypes.h"
#include "analysis/utf8columns.h"
#include "codegen/sourcegenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// QTest columns and QFETCH need a registered metatype for the chunk list, and this declaration
// provides it.
Q_DECLARE_METATYPE(QList<CompletionChunk>)

namespace {

// Sets the kind, the text and the nested optional chunks. In the rows below, only chunks of the
// Optional kind get a non-empty list.
CompletionChunk chunk(int kind, const QString& text, const QList<CompletionChunk>& optional = {})
{
    CompletionChunk result;
    result.kind = kind;
    result.text = text;
    result.optional = optional;
    return result;
}

} // namespace

class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void completionWordSpellsSignatureAndType_data()
    {
        QTest::addColumn<QList<CompletionChunk>>("chunks");
        QTest::addColumn<QString>("word");
        // The expected word puts the typed text first. It adds a blank after the left parenthesis
        // and one before the right, keeps the comma chunk's own blank, and ends with the result
        // type after one blank.
        QTest::newRow("printf")
            << QList<CompletionChunk>{chunk(CXCompletionChunk_ResultType, "int"),
                                      chunk(CXCompletionChunk_TypedText, "printf"),
                                      chunk(CXCompletionChunk_LeftParen, "("),
                                      chunk(CXCompletionChunk_Placeholder, "const char *format"),
                                      chunk(CXCompletionChunk_Comma, ", "),
                                      chunk(CXCompletionChunk_Placeholder, "..."),
                                      chunk(CXCompletionChunk_RightParen, ")")}
            << "printf( const char *format, ... ) int";
        // Both levels of optional chunks are spelled in order as if they were required, so b and c
        // appear just like a.
        QTest::newRow("nested optional chunks")
            << QList<CompletionChunk>{chunk(CXCompletionChunk_ResultType, "void"),
                                      chunk(CXCompletionChunk_TypedText, "f"),
                                      chunk(CXCompletionChunk_LeftParen, "("),
                                      chunk(CXCompletionChunk_Placeholder, "int a"),
                                      chunk(
                                          CXCompletionChunk_Optional, "",
                                          {chunk(CXCompletionChunk_Comma, ", "),
                                           chunk(CXCompletionChunk_Placeholder, "int b"),
                                           chunk(CXCompletionChunk_Optional, "",
                                                 {chunk(CXCompletionChunk_Comma, ", "),
                                                  chunk(CXCompletionChunk_Placeholder, "int c")})}),
                                      chunk(CXCompletionChunk_RightParen, ")")}
            << "f( int a, int b, int c ) void";
        // With nothing between the parentheses, no blanks are added inside them: "getchar()", then
        // " int".
        QTest::newRow("no parameters")
            << QList<CompletionChunk>{chunk(CXCompletionChunk_ResultType, "int"),
                                      chunk(CXCompletionChunk_TypedText, "getchar"),
                                      chunk(CXCompletionChunk_LeftParen, "("),
                                      chunk(CXCompletionChunk_RightParen, ")")}
            << "getchar() int";
        // Without parenthesis chunks the word is only the name, one blank and the type.
        QTest::newRow("a variable")
            << QList<CompletionChunk>{chunk(CXCompletionChunk_ResultType, "unsigned int"),
                                      chunk(CXCompletionChunk_TypedText, "counter")}
            << "counter unsigned int";
        // With no result type chunk the word still ends in the separating blank, so "g" becomes "g
        // ".
        QTest::newRow("current parameter and line breaks add nothing")
            << QList<CompletionChunk>{chunk(CXCompletionChunk_TypedText, "g"),
                                      chunk(CXCompletionChunk_CurrentParameter, "x"),
                                      chunk(CXCompletionChunk_VerticalSpace, "\n")}
            << "g ";
        // An empty chunk list still yields the one blank that stands between an empty name and an
        // empty type.
        QTest::newRow("no completion string") << QList<CompletionChunk>{} << " ";
    }

    void completionWordSpellsSignatureAndType()
    {
        QFETCH(QList<CompletionChunk>, chunks);
        QFETCH(QString, word);
        QCOMPARE(completionWord(chunks), word);
    }

    // Keys are slot names as the map holds them. Values are the head text of each definition, from
    // the line break before the head up to its closing parenthesis.
    void slotPrototypesFindDefinitionsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("prototypes");
        // Both definitions share the key "sloStart", and the map keeps the second one's value.
        // Neither the body nor the "x;" line before it is part of that value.
        QTest::newRow("later definition wins")
            << "x;\nvoid sloStart(void)\n{\n}\nvoid sloStart(int a)\n{ }\n"
            << QStringList{"sloStart"} << QStringList{"\nvoid sloStart(int a)"};
        // A head whose result is a pointer is not found, so the map stays empty.
        QTest::newRow("star before the name is not taken") << "x;\nchar *sloName(void)\n{\n}\n"
                                                           << QStringList{} << QStringList{};
        // The key starts at "slo" inside "myslot" and so reads "slot", while the value still holds
        // the whole head.
        QTest::newRow("slo inside a name counts")
            << "x;\nvoid myslot(int a)\n{\n}\n"
            << QStringList{"slot"} << QStringList{"\nvoid myslot(int a)"};
        // A head that ends in ";" has no body, so it is not a definition and gives no entry.
        QTest::newRow("prototype without a body") << "x;\nvoid sloStop(void);\nint y;\n"
                                                  << QStringList{} << QStringList{};
        // All three line breaks after "int a;" become part of the value.
        QTest::newRow("blank lines before the head belong to it")
            << "int a;\n\n\nvoid sloA(int x) {\n}\n"
            << QStringList{"sloA"} << QStringList{"\n\n\nvoid sloA(int x)"};
        // Two thousand lines of "int a;" come first, so the head starts after 14000 characters.
        // Its line breaks stay in the value as typed.
        QTest::newRow("head over several lines, found after a long text")
            << QString(QStringLiteral("int a;\n").repeated(2000) +
                       "static\nvoid\nsloA(int x)\n{\n}\nint b;\n")
            << QStringList{"sloA"} << QStringList{"\nstatic\nvoid\nsloA(int x)"};
        // The head with "ä" before "slo" yields nothing, while the next definition is still found.
        QTest::newRow("a letter outside ASCII breaks the head")
            << "x;\nvoid \u00e4sloA(int x)\n{\n}\nvoid sloB(int y)\n{\n}\n"
            << QStringList{"sloB"} << QStringList{"\nvoid sloB(int y)"};
        // Neither "slot;" at the start nor the bodyless "int slo" at the very end gives an entry.
        QTest::newRow("slo at the very start and the very end")
            << "slot;\nvoid sloA(int x)\n{\n}\nint slo" << QStringList{"sloA"}
            << QStringList{"\nvoid sloA(int x)"};
        // Broken UTF-16 is never handed to the pattern unchecked: no match, no crash.
        QTest::newRow("a lone surrogate in the text")
            << QString("x;\nvoid sloA(int x)\n{\n}\n" + QString(QChar(0xd800))) << QStringList{}
            << QStringList{};
    }

    void slotPrototypesFindDefinitionsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, prototypes);
        // QMap iterates in key order, so keys and values are compared in that order rather than in
        // the order of the text.
        const QMap<QString, QString> found = slotPrototypes(text);
        QCOMPARE(found.keys(), keys);
        QCOMPARE(found.values(), prototypes);
    }

    // sloName (a pointer result) and sloC (a prototype only) are left out, while myslot is taken
    // in. Each head found becomes a prototype ending in ";" after the interface text.
    void partialHeaderIsTheKernelInterfaceWithTheTextsSlots()
    {
        const QString text = QStringLiteral("#include \"task.h\"\n"
                                            "void sloB(int x)\n{\n}\n"
                                            "char *sloName(void)\n{\n}\n"
                                            "void myslot(int a)\n{\n}\n"
                                            "void sloC(void);\n");
        // The expected interface text gains a line break after "extern int h;" before the
        // prototypes follow.
        const QString header = partialTaskHeader(QStringLiteral("extern int h;"), text);
        QCOMPARE(header, taskHeaderText(QStringLiteral("extern int h;\n"
                                                       "\nvoid sloB(int x);\n"
                                                       "\nvoid myslot(int a);\n")));
    }

    void columnsConvertBetweenBytesAndCharacters_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("characters");
        // Line 2 is "ä x;": "ä" takes two bytes.
        QTest::newRow("ASCII line") << 1 << 5 << 5;
        // Columns are 1-based: column 1 is both the line's first character and its first byte.
        QTest::newRow("before the umlaut") << 2 << 1 << 1;
        // "ä" takes bytes 1 and 2 but is only character 1, so "x" stands at byte 4 and character
        // 3. After the umlaut, every byte column is one more than its character column.
        QTest::newRow("after the umlaut") << 2 << 4 << 3;
        // The position just past ";" is byte 6 and character 5.
        QTest::newRow("line end") << 2 << 6 << 5;
        // Columns beyond the line's end still convert with the same difference of one, 8 to 7 and
        // back.
        QTest::newRow("past the end") << 2 << 8 << 7;
    }

    void columnsConvertBetweenBytesAndCharacters()
    {
        QFETCH(int, line);
        QFETCH(int, bytes);
        QFETCH(int, characters);
        // Each row converts both ways on the same two-line text, so every pair must round-trip.
        const Utf8Columns columns(QStringLiteral("int a;\n\u00e4 x;\n"));
        QCOMPARE(columns.toCharColumn(line, bytes), characters);
        QCOMPARE(columns.toByteColumn(line, characters), bytes);
    }

    void compileFlagsFromFileThenFoldersThenNone()
    {
        QTemporaryDir folder;
        const QString flagsPath = folder.filePath(QStringLiteral(".clang_complete"));
        const QString generated = folder.filePath(QStringLiteral("corvane"));
        // The resource folder must hold the compiler's own headers. If stddef.h is not there, the
        // check fails with the folder's path as its message.
        const QString resource = CompileFlags::resourceDir();
        QVERIFY2(QFile::exists(resource + QStringLiteral("/include/stddef.h")),
                 qPrintable(resource));

        // With no flags file and no include folders, the origin is None and there are no arguments
        // at all.
        CompileFlags none = CompileFlags::read(flagsPath, QString(), generated);
        QCOMPARE(none.origin(), CompileFlags::Origin::None);
        QVERIFY(none.arguments().isEmpty());

        const QString include = folder.path();
        // The include list is split at line breaks, and the folder that does not exist is dropped.
        // The generated folder's -I comes before the include folder's, followed by the resource
        // folder and "-xc".
        CompileFlags folders = CompileFlags::read(
            flagsPath, include + QStringLiteral("\n/no/such/folder\n"), generated);
        QCOMPARE(folders.origin(), CompileFlags::Origin::IncludeFolders);
        QCOMPARE(folders.arguments(),
                 (QStringList{"-I" + generated, "-I" + include, "-resource-dir", resource, "-xc"}));

        // Once the flags file exists it wins over the include folders. Its lines are taken without
        // their line breaks, no -I for either folder is added, and only the resource folder and
        // "-xc" are appended.
        QFile file(flagsPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("-DBOARD=1\n-I/x\n");
        file.close();
        CompileFlags fromFile = CompileFlags::read(flagsPath, include, generated);
        QCOMPARE(fromFile.origin(), CompileFlags::Origin::FlagsFile);
        QCOMPARE(fromFile.fileLines(), (QStringList{"-DBOARD=1", "-I/x"}));
        QCOMPARE(fromFile.arguments(),
                 (QStringList{"-DBOARD=1", "-I/x", "-resource-dir", resource, "-xc"}));

        // A list that already names the resource folder in its "=" form is returned unchanged,
        // with no second -resource-dir.
        QCOMPARE(CompileFlags::withResourceDir({"-resource-dir=/r", "-xc"}),
                 (QStringList{"-resource-dir=/r", "-xc"}));
    }
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
