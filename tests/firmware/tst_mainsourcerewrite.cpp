/*
 * Checks MainSourceRewrite, which turns a main source carrying USER CODE marks into the bytes of
 * cvmain.c plus a board header text. rewrite works on bytes and returns the output, the header
 * text, an error code and a warned flag. write reads Src/main.c in a folder and writes
 * Src/cvmain.c only when the rewrite succeeds, reporting the same fields plus written. message
 * turns an error code into its text. The tests pin golden outputs for both trace settings, the
 * code for each missing or repeated mark, how line ends and continuations survive, which lines
 * reach the header text, and that a failed write keeps the old file.
 */
#include "firmware/mainsourcerewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An unreadable file yields "<missing>", so a missing file never compares equal to an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A main source with every mark once, the lines between them given.
QByteArray marked(const QByteArray& extra = QByteArray())
{
    // The extra bytes follow the last mark, BEGIN 6, so a repeated mark appears after all six.
    return "/* USER CODE BEGIN Includes */\n"
           "/* USER CODE BEGIN 0 */\n"
           "  /* USER CODE BEGIN 2 */\n"
           "  /* USER CODE END WHILE */\n"
           "  /* USER CODE BEGIN Error_Handler_Debug */\n"
           "  /* USER CODE BEGIN 6 */\n" +
           extra;
}

// The lines a C compiler reads: LF, CR LF and a lone CR each end a line, and a backslash
// right before a line end joins the next line to its own.
QList<QByteArray> compilerLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        // CR LF is one line end; the LF is skipped so that it does not end a second, empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        // A backslash joins across one line end only: with backslash, CR, CR, LF, the first CR is
        // joined and the CR LF then ends the line. Example: a, backslash, CR, LF, b, LF gives the
        // single line ab.
        if (line.endsWith('\\')) {
            line.chop(1);
            continue;
        }
        lines.append(line);
        line.clear();
    }
    // A last line with no line end still counts; nothing is added for an empty rest after a final
    // line end.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

class TestMainSourceRewrite : public QObject
{
    Q_OBJECT

private slots:
    void cubeboardGoldens_data();
    void cubeboardGoldens();
    void marks_data();
    void marks();
    void cvmainReadsAsMainReads_data();
    void cvmainReadsAsMainReads();
    void headerText_data();
    void headerText();
    void errorLeavesTheFilesAsTheyWere();
    void messagesKeepTheirTexts();
};

// The same main.c yields a different golden cvmain.c for each trace setting.
void TestMainSourceRewrite::cubeboardGoldens_data()
{
    QTest::addColumn<bool>("trace");
    QTest::addColumn<QString>("golden");
    QTest::newRow("trace off") << false << "cvmain-off.c";
    QTest::newRow("trace on") << true << "cvmain-on.c";
}

void TestMainSourceRewrite::cubeboardGoldens()
{
    QFETCH(bool, trace);
    QFETCH(QString, golden);
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.filePath("Src")));
    QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/cubeboard/Src/main.c"),
                        folder.filePath("Src/main.c")));
    const MainSourceRewrite::Outcome outcome = MainSourceRewrite::write(folder.path(), trace);
    QCOMPARE(outcome.error, 0);
    QVERIFY(outcome.written);
    QVERIFY(!outcome.warned);
    // Compared byte for byte with the golden file; the header text keeps the include and gives the
    // UART handle an extern.
    QCOMPARE(readFile(folder.filePath("Src/cvmain.c")),
             readFile(QStringLiteral(CORVANE_TEST_DATA "/firmware/") + golden));
    QCOMPARE(outcome.headerText, QByteArray("#include \"board_hal.h\"\n"
                                            "extern UART_HandleTypeDef huart1;\n"));
}

void TestMainSourceRewrite::marks_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("warned");

    const QByteArray includes = "/* USER CODE BEGIN Includes */\n";
    const QByteArray zero = "/* USER CODE BEGIN 0 */\n";
    const QByteArray two = "/* USER CODE BEGIN 2 */\n";
    const QByteArray endWhile = "/* USER CODE END WHILE */\n";
    const QByteArray handler = "/* USER CODE BEGIN Error_Handler_Debug */\n";
    const QByteArray six = "/* USER CODE BEGIN 6 */\n";

    // The codes follow the mark order. A repeated mark gives an odd code from 9 up and a missing
    // one the even code after it. A missing error handler mark is only warned about, and the file
    // is still written.
    QTest::newRow("all marks") << marked() << 0 << false;
    QTest::newRow("Includes twice") << marked(includes) << 9 << false;
    QTest::newRow("no Includes") << zero + two + endWhile + handler << 10 << false;
    QTest::newRow("0 twice") << marked(zero) << 11 << false;
    QTest::newRow("no 0") << includes + two + endWhile + handler << 12 << false;
    QTest::newRow("2 twice") << marked(two) << 13 << false;
    QTest::newRow("no 2") << includes + zero + endWhile + handler << 14 << false;
    QTest::newRow("END WHILE twice") << marked(endWhile) << 15 << false;
    QTest::newRow("no END WHILE") << includes + zero + two + handler << 16 << false;
    QTest::newRow("error handler twice") << marked(handler) << 17 << false;
    QTest::newRow("6 twice") << marked(six) << 19 << false;
    QTest::newRow("no error handler: warned, written")
        << includes + zero + two + endWhile << 0 << true;
    // Only the first missing mark in order is reported: with END WHILE alone, Includes is missing
    // first, giving 10.
    QTest::newRow("first missing is reported") << endWhile << 10 << false;
    // A line with two marks counts only as BEGIN 0 here, so the BEGIN 2 on it is not seen.
    QTest::newRow("BEGIN 0 and BEGIN 2 on one line count as 0")
        << includes + "/* USER CODE BEGIN 0 */ /* USER CODE BEGIN 2 */\n" + two + endWhile + handler
        << 0 << false;
    QTest::newRow("the one-line pair leaves 2 missing")
        << includes + "/* USER CODE BEGIN 0 */ /* USER CODE BEGIN 2 */\n" + endWhile + handler << 14
        << false;
    // The repeated Includes is reported before the check reaches the missing BEGIN 0.
    QTest::newRow("duplicate stops before a later missing mark")
        << includes + includes << 9 << false;
}

void TestMainSourceRewrite::marks()
{
    QFETCH(QByteArray, source);
    const MainSourceRewrite::Result result = MainSourceRewrite::rewrite(source, true, "HOOK\n");
    QTEST(result.error, "error");
    QTEST(result.warned, "warned");
    // The output is empty exactly when an error code is set.
    QCOMPARE(result.output.isEmpty(), result.error != 0);
}

void TestMainSourceRewrite::cvmainReadsAsMainReads_data()
{
    // The lines after the last mark, and the board header text they give.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("header");
    // Continuations across LF, CR LF and a lone CR, and the CR CR LF cases, must give the same
    // compiler lines after the last mark in both files.
    QTest::newRow("LF") << QByteArray("#define X 1 \\\nint y = X;\n") << QByteArray();
    QTest::newRow("CR LF") << QByteArray("#define X 1 \\\r\nint y = X;\r\n") << QByteArray();
    QTest::newRow("lone CR inside") << QByteArray("#define X 1 \\\rint y = X;\n") << QByteArray();
    QTest::newRow("lone CR at the end") << QByteArray("int y;\r") << QByteArray();
    QTest::newRow("define, backslash, CR CR LF")
        << QByteArray("#define X 1 \\\r\r\nint y = X;\n") << QByteArray();
    QTest::newRow("comment, backslash, CR CR LF")
        << QByteArray("// note \\\r\r\nint y;\r\n") << QByteArray();
    QTest::newRow("CR CR LF keeps the empty line")
        << QByteArray("int a;\r\r\nint b;\n") << QByteArray();
    // Only the #include line reaches the header text, with its backslash and CR CR LF bytes kept
    // as they were.
    QTest::newRow("include, backslash, CR CR LF") << QByteArray("#include \"a.h\" \\\r\r\nint y;\n")
                                                  << QByteArray("#include \"a.h\" \\\r\r\n");
}

void TestMainSourceRewrite::cvmainReadsAsMainReads()
{
    QFETCH(QByteArray, lines);
    const QByteArray main = marked(lines);
    const MainSourceRewrite::Result result = MainSourceRewrite::rewrite(main, false, "HOOK\n");
    QCOMPARE(result.error, 0);
    QTEST(result.headerText, "header");
    // Nothing is inserted after the last mark; cvmain.c ends in one more empty line.
    const QByteArray lastMark = "  /* USER CODE BEGIN 6 */";
    QList<QByteArray> inMain = compilerLines(main);
    QList<QByteArray> inCvmain = compilerLines(result.output);
    QVERIFY(inMain.contains(lastMark) && inCvmain.contains(lastMark));
    // Both lists are cut to what follows BEGIN 6, and cvmain's extra trailing empty line is
    // removed before comparing.
    inMain = inMain.mid(inMain.indexOf(lastMark) + 1);
    inCvmain = inCvmain.mid(inCvmain.indexOf(lastMark) + 1);
    QCOMPARE(inCvmain.takeLast(), QByteArray());
    QCOMPARE(inCvmain, inMain);
}

void TestMainSourceRewrite::headerText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("header");

    // Header text takes only lines starting in column 0: an #include as is, and a declaration
    // naming a HandleTypeDef type and ending in a semicolon, with extern put in front and trailing
    // blanks kept.
    QTest::newRow("include") << QByteArray("#include \"main.h\"")
                             << QByteArray("#include \"main.h\"\n");
    QTest::newRow("indented include") << QByteArray("  #include \"x.h\"") << QByteArray();
    QTest::newRow("handle") << QByteArray("UART_HandleTypeDef huart1;")
                            << QByteArray("extern UART_HandleTypeDef huart1;\n");
    QTest::newRow("handle, blanks after ;") << QByteArray("TIM_HandleTypeDef htim2;  ")
                                            << QByteArray("extern TIM_HandleTypeDef htim2;  \n");
    // Lines left out: a definition without a semicolon, static, extern or typedef lines, an
    // initialised handle, indented lines and code using a handle.
    QTest::newRow("callback definition")
        << QByteArray("void HAL_UART_TxCpltCallback(UART_HandleTypeDef *huart)") << QByteArray();
    QTest::newRow("prototype with a handle")
        << QByteArray("void f(UART_HandleTypeDef *h);")
        << QByteArray("extern void f(UART_HandleTypeDef *h);\n");
    QTest::newRow("static") << QByteArray("static UART_HandleTypeDef h;") << QByteArray();
    QTest::newRow("extern") << QByteArray("extern UART_HandleTypeDef h;") << QByteArray();
    QTest::newRow("typedef") << QByteArray("typedef UART_HandleTypeDef U;") << QByteArray();
    QTest::newRow("initialised") << QByteArray("UART_HandleTypeDef h = {0};") << QByteArray();
    QTest::newRow("indented") << QByteArray("  UART_HandleTypeDef h;") << QByteArray();
    QTest::newRow("pointer use in code") << QByteArray("  HAL_UART_Init(&huart1);") << QByteArray();
    QTest::newRow("Latin-1 byte passes") << QByteArray("UART_HandleTypeDef h\xe4;")
                                         << QByteArray("extern UART_HandleTypeDef h\xe4;\n");
}

void TestMainSourceRewrite::headerText()
{
    QFETCH(QByteArray, line);
    // The line gets a CR LF end, so the test also shows that line ends are turned into LF.
    const MainSourceRewrite::Result result =
        MainSourceRewrite::rewrite(marked(line + "\r\n"), false, QByteArray());
    QCOMPARE(result.error, 0);
    QTEST(result.headerText, "header");
    // CR LF in, LF out; the line itself passes as it was.
    QVERIFY(result.output.contains("\n" + line + "\n"));
    QVERIFY(!result.output.contains('\r'));
}

void TestMainSourceRewrite::errorLeavesTheFilesAsTheyWere()
{
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.filePath("Src")));
    // With no Src/main.c present, write fails with 4.
    QCOMPARE(MainSourceRewrite::write(folder.path(), false).error, 4);

    QFile main(folder.filePath("Src/main.c"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    // BEGIN 0 repeated after the marks gives error 11, so write must leave the old cvmain.c
    // untouched.
    main.write(marked("/* USER CODE BEGIN 0 */\n"));
    main.close();
    QFile old(folder.filePath("Src/cvmain.c"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const MainSourceRewrite::Outcome outcome = MainSourceRewrite::write(folder.path(), false);
    QCOMPARE(outcome.error, 11);
    QVERIFY(!outcome.written);
    QCOMPARE(readFile(folder.filePath("Src/cvmain.c")), QByteArray("old"));
}

void TestMainSourceRewrite::messagesKeepTheirTexts()
{
    // The messages are compared verbatim, code prefix included.
    QCOMPARE(MainSourceRewrite::message(9),
             QStringLiteral("Error 9: Find duplicate \"USER CODE BEGIN Inluces\"."));
    QCOMPARE(MainSourceRewrite::message(18),
             QStringLiteral("Error 18: Not find function \"_Error_Handler\"."));
    QCOMPARE(MainSourceRewrite::message(4), QStringLiteral("Error 4: do not find src/main file"));
}

QTEST_GUILESS_MAIN(TestMainSourceRewrite)
#include "tst_mainsourcerewrite.moc"
