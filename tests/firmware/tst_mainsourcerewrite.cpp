#include "firmware/mainsourcerewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A main source with every mark once, the lines between them given.
QByteArray marked(const QByteArray& extra = QByteArray())
{
    return "/* USER CODE BEGIN Includes */\n"
           "/* USER CODE BEGIN 0 */\n"
           "  /* USER CODE BEGIN 2 */\n"
           "  /* USER CODE END WHILE */\n"
           "  /* USER CODE BEGIN Error_Handler_Debug */\n"
           "  /* USER CODE BEGIN 6 */\n" +
           extra;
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
    void headerText_data();
    void headerText();
    void errorLeavesTheFilesAsTheyWere();
    void messagesKeepTheirTexts();
};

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
    QTest::newRow("first missing is reported") << endWhile << 10 << false;
    QTest::newRow("BEGIN 0 and BEGIN 2 on one line count as 0")
        << includes + "/* USER CODE BEGIN 0 */ /* USER CODE BEGIN 2 */\n" + two + endWhile + handler
        << 0 << false;
    QTest::newRow("the one-line pair leaves 2 missing")
        << includes + "/* USER CODE BEGIN 0 */ /* USER CODE BEGIN 2 */\n" + endWhile + handler << 14
        << false;
    QTest::newRow("duplicate stops before a later missing mark")
        << includes + includes << 9 << false;
}

void TestMainSourceRewrite::marks()
{
    QFETCH(QByteArray, source);
    const MainSourceRewrite::Result result = MainSourceRewrite::rewrite(source, true, "HOOK\n");
    QTEST(result.error, "error");
    QTEST(result.warned, "warned");
    QCOMPARE(result.output.isEmpty(), result.error != 0);
}

void TestMainSourceRewrite::headerText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("include") << QByteArray("#include \"main.h\"")
                             << QByteArray("#include \"main.h\"\n");
    QTest::newRow("indented include") << QByteArray("  #include \"x.h\"") << QByteArray();
    QTest::newRow("handle") << QByteArray("UART_HandleTypeDef huart1;")
                            << QByteArray("extern UART_HandleTypeDef huart1;\n");
    QTest::newRow("handle, blanks after ;") << QByteArray("TIM_HandleTypeDef htim2;  ")
                                            << QByteArray("extern TIM_HandleTypeDef htim2;  \n");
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
    QCOMPARE(MainSourceRewrite::write(folder.path(), false).error, 4);

    QFile main(folder.filePath("Src/main.c"));
    QVERIFY(main.open(QIODevice::WriteOnly));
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
    QCOMPARE(MainSourceRewrite::message(9),
             QStringLiteral("Error 9: Find duplicate \"USER CODE BEGIN Inluces\"."));
    QCOMPARE(MainSourceRewrite::message(18),
             QStringLiteral("Error 18: Not find function \"_Error_Handler\"."));
    QCOMPARE(MainSourceRewrite::message(4), QStringLiteral("Error 4: do not find src/main file"));
}

QTEST_GUILESS_MAIN(TestMainSourceRewrite)
#include "tst_mainsourcerewrite.moc"
