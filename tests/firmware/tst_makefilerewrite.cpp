/*
 * Checks how MakefileRewrite turns a board's make file, the libraries under Libs and an optional
 * line of generated sources into the text of .rule, and how it writes that file. Table rows pin
 * exact rule text, and golden files cover a whole exported board. Make files built at random are
 * checked for lost, joined or split lines. Real make, started through ToolRun, reads both files to
 * show that .rule gives each variable the value the make file gave it. The helpers in the
 * anonymous namespace split text into make's logical lines and parse what make prints, so the
 * checks do not depend on the rewrite's own parsing.
 */
#include "firmware/makefilerewrite.h"
#include "process/toolrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tail every rule ends with when ruleText is given the tool folder "/arm bin". Its first line,
// "C_INCLUDES += -Icorvane\n", is 24 bytes, so toolLines.mid(24) is the same tail without that
// line, and rows with libraries put their own include lines after it.
const QByteArray toolLines = "C_INCLUDES += -Icorvane\n"
                             "CC = \"/arm bin/arm-none-eabi-gcc\"\n"
                             "AS = \"/arm bin/arm-none-eabi-gcc\" -x assembler-with-cpp\n"
                             "CP = \"/arm bin/arm-none-eabi-objcopy\"\n"
                             "AR = \"/arm bin/arm-none-eabi-ar\"\n"
                             "SZ = \"/arm bin/arm-none-eabi-size\"\n"
                             "header:\n"
                             "\t@echo $(C_INCLUDES) $(C_DEFS) $(C_SOURCES) $(ASM_SOURCES)\n"
                             "\n";

// Creates the parent folders first, so nested paths such as Libs/drv/sources can be written into
// an empty temporary folder.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be read gives a marker rather than empty bytes, so an absent golden or
    // rule can never match an empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The logical lines of a make file: each physical line, with the lines that a backslash
// continues joined to it. Kept as the index of the physical line each starts on.
QList<qsizetype> logicalStarts(const QByteArrayList& physical)
{
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < physical.size(); ++i) {
        // A line starts a logical line unless the physical line before it ends in a backslash; for
        // {"A = a \\", "b", "C = c"} the starts are {0, 2}.
        if (i == 0 || !physical.at(i - 1).endsWith('\\'))
            starts << i;
    }
    return starts;
}

// The words that logical lines assigning C_SOURCES list, in order.
QByteArrayList listedSources(const QByteArrayList& physical)
{
    QByteArrayList words;
    const QList<qsizetype> starts = logicalStarts(physical);
    for (qsizetype n = 0; n < starts.size(); ++n) {
        // The logical line runs up to the next start, or to the end of the list for the last one.
        const qsizetype end = n + 1 < starts.size() ? starts.at(n + 1) : physical.size();
        QByteArray logical;
        for (qsizetype i = starts.at(n); i < end; ++i) {
            QByteArray line = physical.at(i);
            if (line.endsWith('\\'))
                line.chop(1);
            // Each backslash is dropped and a blank is put in its place, so the last word of one
            // physical line never fuses with the first word of the next.
            logical += line + ' ';
        }
        // The prefix match also catches "C_SOURCES +=", ":=" and longer names that begin with
        // C_SOURCES.
        if (!logical.startsWith("C_SOURCES"))
            continue;
        // Everything after the first '=' is the value, which covers "+=" as well; "C_SOURCES +=
        // a.c \\" followed by "b.c" gives the words {a.c, b.c}.
        const qsizetype assignment = logical.indexOf('=');
        for (const QByteArray& word : logical.mid(assignment + 1).simplified().split(' ')) {
            if (!word.isEmpty())
                words << word;
        }
    }
    return words;
}

// The variables a make file defines, as real make reads it: `make -pn` on a goal that does
// nothing, each variable whose origin is the file with the line make prints for it.
struct MadeVariables
{
    // Keyed by variable name, holding the whole line make printed, so a later comparison sees both
    // the assignment form and the value.
    QMap<QByteArray, QByteArray> lines;
    QString failure;
};

// What real make prints when run in the folder, or why it failed.
struct MakeRun
{
    QByteArray printed;
    QString failure;
};

MakeRun runMake(const QString& folder, const QStringList& arguments)
{
    ToolRun::Request request;
    request.program = QStringLiteral("make");
    request.arguments = arguments;
    request.workingFolder = folder;
    // A fixed locale keeps make's messages and database headers in the form that madeVariables
    // matches.
    request.environment = {QStringLiteral("LC_ALL=C")};
    request.limitMs = 20000;
    MakeRun run;
    const ToolRun::Outcome outcome =
        ToolRun::runBlocking(request, [&](const QByteArray& chunk) { run.printed += chunk; });
    if (!outcome.ok) {
        // The failure carries the command line, the outcome's reason and at most the last 2000
        // bytes of output, so a failed check shows what make said.
        run.failure = arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + outcome.reason +
                      QLatin1Char('\n') + QString::fromUtf8(run.printed.right(2000));
    }
    return run;
}

MadeVariables madeVariables(const QString& folder, const QString& file)
{
    // -p prints make's database and -n runs no recipe; the --eval adds an empty goal named
    // nothing, so reading the file builds nothing.
    const MakeRun run =
        runMake(folder, {QStringLiteral("-pn"), QStringLiteral("-f"), file,
                         QStringLiteral("--eval=nothing: ;"), QStringLiteral("nothing")});
    MadeVariables made;
    if (!run.failure.isEmpty()) {
        made.failure = run.failure;
        return made;
    }
    const QByteArray& printed = run.printed;
    const QByteArrayList lines = printed.split('\n');
    // The bound stops one line early because the definition is read from the line after each
    // header.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // This header comes only before variables that were defined in a read file, so variables
        // from the environment and make's built-in defaults stay out of the map.
        if (lines.at(i).startsWith("# makefile (from '")) {
            const QByteArray& definition = lines.at(i + 1);
            // The name is the text up to the first blank of the printed definition.
            made.lines.insert(definition.left(definition.indexOf(' ')), definition);
        }
    }
    return made;
}

// The words of a variable's value in the line make printed for it.
QByteArrayList valueWords(const QByteArray& definition)
{
    QByteArrayList words;
    // A variable make did not print comes back from QMap::value as an empty line, and this gives
    // it no words.
    if (definition.isEmpty())
        return words;
    for (const QByteArray& word :
         definition.mid(definition.indexOf('=') + 1).simplified().split(' ')) {
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

} // namespace

class TestMakefileRewrite : public QObject
{
    Q_OBJECT

private slots:
    void ruleText_data();
    void ruleText();
    void librariesComeFromTheFolder();
    void cubeboardGoldens_data();
    void cubeboardGoldens();
    void unchangedRuleKeepsItsTime();
    void generatedMakefilesKeepTheirLines();
    void ruleMeansWhatTheMakefileMeant_data();
    void ruleMeansWhatTheMakefileMeant();
    void libraryNameIsTakenOrRefused_data();
    void libraryNameIsTakenOrRefused();
};

void TestMakefileRewrite::ruleText_data()
{
    QTest::addColumn<QByteArray>("makefile");
    QTest::addColumn<QStringList>("libraries");
    QTest::addColumn<QByteArray>("sourceText");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("noted");

    // The generated-sources line build mode is given; every build-mode row below passes it as the
    // source text.
    const QByteArray build = "C_SOURCES += corvane/m0.c corvane/task.c";
    // Every rule starts with an empty "C_SOURCES = ", so the += lines after it always have a list
    // to add to, even when the make file has none.
    QTest::newRow("no library, a comment first")
        << QByteArray("# exported\nall:\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \n# exported\nall:\n" + toolLines << false;
    QTest::newRow("no library, TARGET first keeps its line")
        << QByteArray("TARGET = fw\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \nTARGET = fw\n" + toolLines << false;
    QTest::newRow("no make file") << QByteArray() << QStringList{} << QByteArray()
                                  << "C_SOURCES = \n" + toolLines << false;
    // The first library starts the list with "=" and each further one adds its own "+=" line.
    // Every source is written as " Libs/<name>/<source> ". Each library's include line goes after
    // -Icorvane.
    QTest::newRow("two libraries, each its own line")
        << QByteArray("TARGET = fw\n") << QStringList{"drv:a.c,b.c", "util:u.c"} << QByteArray()
        << "C_SOURCES =  Libs/drv/a.c  Libs/drv/b.c \nC_SOURCES +=  Libs/util/u.c \nTARGET = fw\n"
           "C_INCLUDES += -Icorvane\nC_INCLUDES += -ILibs/drv\nC_INCLUDES += -ILibs/util\n" +
               toolLines.mid(24)
        << false;
    // A C_SOURCE line keeps the sources on it; only a continued one continues.
    QTest::newRow("header mode: C_SOURCE lines keep their own sources")
        << QByteArray("C_SOURCES = \\\nSrc/main.c \\\nSrc/x.c\nC_SOURCE_EXTRA = y.c\n")
        << QStringList{} << QByteArray()
        << "C_SOURCES = \nC_SOURCES += \\\nSrc/main.c \\\nSrc/x.c\nC_SOURCES += y.c\n" + toolLines
        << false;
    // In header mode, the list line becomes "C_SOURCES +=" and keeps its sources.
    QTest::newRow("header mode: sources on the line, no continuation")
        << QByteArray("C_SOURCES = Src/main.c\nC_INCLUDES = -IInc\n") << QStringList{}
        << QByteArray() << "C_SOURCES = \nC_SOURCES += Src/main.c\nC_INCLUDES = -IInc\n" + toolLines
        << false;
    // In build mode, the first list line is replaced by the generated line, and the sources it
    // held follow, with Src/main.c changed to Src/cvmain.c.
    QTest::newRow("build mode: sources on the line, no continuation")
        << QByteArray("C_SOURCES = Src/main.c\nC_INCLUDES = -IInc\n") << QStringList{} << build
        << "C_SOURCES = \n" + build + " Src/cvmain.c\nC_INCLUDES = -IInc\n" + toolLines << false;
    QTest::newRow("build mode: sources on the line and continued")
        << QByteArray("C_SOURCES := Src/main.c a.c \\\nb.c\n") << QStringList{} << build
        << "C_SOURCES = \n" + build + " Src/cvmain.c a.c \\\nb.c\n" + toolLines << false;
    // The only case where the note is set: build mode with no C_SOURCE line, where the generated
    // line is inserted after the library lines.
    QTest::newRow("build mode: no C_SOURCE line gets one, with a note")
        << QByteArray("TARGET = fw\n") << QStringList{"drv:a.c"} << build
        << "C_SOURCES =  Libs/drv/a.c \n" + build + "\nTARGET = fw\n" +
               "C_INCLUDES += -Icorvane\nC_INCLUDES += -ILibs/drv\n" + toolLines.mid(24)
        << true;
    // Without generated sources, a make file with no list gets no extra list line and no note.
    QTest::newRow("header mode: no C_SOURCE line, nothing added")
        << QByteArray("TARGET = fw\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \nTARGET = fw\n" + toolLines << false;
    // The rule adds an empty line after a make file that ends in a backslash, so the continuation
    // stops there and does not swallow the tool lines.
    QTest::newRow("make file ending inside a continuation")
        << QByteArray("X = a \\\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \nX = a \\\n\n" + toolLines << false;
    // The generated line appears once, and a second list becomes a += line. In build mode
    // Src/main.c is renamed everywhere, even on a line that is not a list.
    QTest::newRow("build mode: generated sources once, main source replaced")
        << QByteArray("C_SOURCES = \\\nSrc/main.c \\\nSrc/x.c\nC_SOURCES2 = \\\nz.c\n"
                      "OBJ = Src/main.c Src/main.c\n")
        << QStringList{} << build
        << "C_SOURCES = \n" + build +
               " \\\nSrc/cvmain.c \\\nSrc/x.c\nC_SOURCES += \\\nz.c\n"
               "OBJ = Src/cvmain.c Src/cvmain.c\n" +
               toolLines
        << false;
    // Only a line that begins with -include is dropped, and only in header mode; the same word in
    // the middle of a line stays.
    QTest::newRow("header mode: -include at line start dropped, later kept")
        << QByteArray("-include $(wildcard build/*.d)\nX = a -include b\n") << QStringList{}
        << QByteArray() << "C_SOURCES = \nX = a -include b\n" + toolLines << false;
    QTest::newRow("build mode keeps make's dependency files")
        << QByteArray("C_SOURCES = a.c\n-include $(wildcard build/*.d)\n") << QStringList{} << build
        << "C_SOURCES = \n" + build + " a.c\n-include $(wildcard build/*.d)\n" + toolLines << false;
    // Line ends are normalised to LF, while other bytes, including ones that are not ASCII, pass
    // through unchanged.
    QTest::newRow("CR LF in, LF out; other bytes unchanged")
        << QByteArray("A = \xe4\xff\r\nB = 1\r\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \nA = \xe4\xff\nB = 1\n" + toolLines << false;
}

void TestMakefileRewrite::ruleText()
{
    QFETCH(QByteArray, makefile);
    QFETCH(QStringList, libraries);
    QFETCH(QByteArray, sourceText);

    QList<MakefileRewrite::Library> libs;
    for (const QString& entry : libraries) {
        MakefileRewrite::Library library;
        // An entry such as "drv:a.c,b.c" gives the library name "drv" and the sources {"a.c",
        // "b.c"}.
        library.name = entry.section(QLatin1Char(':'), 0, 0);
        for (const QString& source : entry.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
            library.sources << source.toUtf8();
        }
        libs << library;
    }
    QString note;
    // The tool folder has to be "/arm bin" so the tool lines match toolLines.
    QTEST(MakefileRewrite::ruleText(makefile, libs, sourceText, QStringLiteral("/arm bin"), &note),
          "expected");
    // A note is expected exactly in the rows marked noted.
    QTEST(!note.isEmpty(), "noted");
}

void TestMakefileRewrite::librariesComeFromTheFolder()
{
    QTemporaryDir folder;
    const QString root = folder.path();
    // The blank line in drv's sources file checks that empty lines give no source.
    writeFile(root + "/Libs/drv/sources", "a.c\n\nb.c\n");
    writeFile(root + "/Libs/drv/one.task", "x");
    writeFile(root + "/Libs/drv/two.task", "x");
    // A CR LF ending checks that the CR is not kept as part of the source name.
    writeFile(root + "/Libs/Alpha/sources", "c.c\r\n");
    // A folder with no sources file is expected to be left out of the library list.
    writeFile(root + "/Libs/empty/readme.txt", "not a library");
    // A sources file placed directly in Libs makes the library named ".".
    writeFile(root + "/Libs/sources", "top.c\n");

    const QList<MakefileRewrite::Library> libraries = MakefileRewrite::scanLibraries(root);
    QStringList names;
    for (const auto& library : libraries) {
        names << library.name;
    }
    // Name order ignoring case; "." is a library when Libs itself holds a sources file.
    QCOMPARE(names, (QStringList{".", "Alpha", "drv"}));
    // Alpha is listed second, so case is ignored in the order, and its source comes back without
    // the CR.
    QCOMPARE(libraries.at(1).sources, (QList<QByteArray>{"c.c"}));
    QCOMPARE(libraries.at(2).sources, (QList<QByteArray>{"a.c", "b.c"}));
    QCOMPARE(libraries.at(2).taskFiles,
             (QStringList{root + "/Libs/drv/one.task", root + "/Libs/drv/two.task"}));

    QStringList tasks;
    // The temporary folder has no Makefile, and an empty string from write means success. The two
    // tasks match the two .task files laid out for drv.
    QCOMPARE(MakefileRewrite::write(root, QByteArray(), "/arm", &tasks), QString());
    QCOMPARE(tasks.size(), 2);
    // With no make file, the rule starts with the library lines; the "." library gives the path
    // "Libs/./top.c".
    QVERIFY(readFile(root + "/.rule")
                .startsWith("C_SOURCES =  Libs/./top.c \nC_SOURCES +=  "
                            "Libs/Alpha/c.c \nC_SOURCES +=  Libs/drv/a.c "
                            " Libs/drv/b.c \nC_INCLUDES += -Icorvane\n"));
}

void TestMakefileRewrite::cubeboardGoldens_data()
{
    QTest::addColumn<QByteArray>("sourceText");
    QTest::addColumn<QString>("golden");
    // Empty source text selects header mode; the golden file name is the second column.
    QTest::newRow("header mode") << QByteArray() << "rule-header";
    QTest::newRow("build mode") << QByteArray(
                                       "C_SOURCES += corvane/m0.c corvane/m1.c corvane/task.c")
                                << "rule-build";
}

void TestMakefileRewrite::cubeboardGoldens()
{
    QFETCH(QByteArray, sourceText);
    QFETCH(QString, golden);
    // CORVANE_TEST_DATA is a path the build defines; the board's Makefile and Libs are read from
    // there.
    const QString board = QStringLiteral(CORVANE_TEST_DATA "/cubeboard");
    // A tool folder that contains a blank shows how the goldens expect such paths to be quoted.
    QCOMPARE(MakefileRewrite::ruleText(readFile(board + "/Makefile"),
                                       MakefileRewrite::scanLibraries(board), sourceText,
                                       QStringLiteral("/opt/tools dir/4.9/bin")),
             readFile(QStringLiteral(CORVANE_TEST_DATA "/firmware/") + golden));
}

void TestMakefileRewrite::unchangedRuleKeepsItsTime()
{
    QTemporaryDir folder;
    writeFile(folder.filePath("Makefile"), "C_SOURCES = a.c\n");
    QCOMPARE(MakefileRewrite::write(folder.path(), QByteArray(), "/arm"), QString());
    const QString rule = folder.filePath(".rule");
    // Moving the time back an hour makes a rewrite in the same second still visible as a newer
    // time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(rule);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The same inputs again must leave the file alone; times are compared in whole seconds.
    QCOMPARE(MakefileRewrite::write(folder.path(), QByteArray(), "/arm"), QString());
    QCOMPARE(QFileInfo(rule).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    // New source text changes the content, so the file has to be rewritten and its time moves
    // forward.
    QCOMPARE(MakefileRewrite::write(folder.path(), "C_SOURCES += corvane/task.c", "/arm"),
             QString());
    QVERIFY(QFileInfo(rule).lastModified() > old);
}

// Make files put together from the pieces an exported one has, with C_SOURCES lists in every
// form (continued or not, sources on the list line or not, several lists or none): the rule
// keeps every other line as a line of its own, joins none of them to a source list, ends every
// continuation before its own lines, and in build mode lists each generated source once and
// every listed source of the make file.
void TestMakefileRewrite::generatedMakefilesKeepTheirLines()
{
    // A fixed seed makes every trial repeatable, and the failure message prints it with the trial
    // number.
    const quint32 seed = 8102;
    QRandomGenerator random(seed);
    const QByteArrayList plainLines{"TARGET = fw",
                                    "# a comment",
                                    "OPT = -Og",
                                    "all: $(TARGET).elf",
                                    "\t$(CC) -c $< -o $@",
                                    "",
                                    "C_DEFS = -DUSE_HAL \\",
                                    "-DSTM32F103xB",
                                    "-include $(wildcard build/*.d)",
                                    "ASM_SOURCES = startup.s",
                                    "OBJ = Src/main.c"};
    const QByteArray generated = "C_SOURCES += corvane/m0.c corvane/task.c";
    QElapsedTimer clock;
    clock.start();
    int trials = 0;
    // Runs at most 3000 trials and stops after about 3 seconds, whichever comes first.
    while (trials < 3000 && clock.elapsed() < 3000) {
        QByteArrayList lines;
        QByteArrayList sources;
        // Each make file has 0 to 11 pieces, and about two in three of them are plain lines.
        const int count = random.bounded(12);
        for (int i = 0; i < count; ++i) {
            if (random.bounded(3) > 0) {
                const QByteArray line = plainLines.at(random.bounded(int(plainLines.size())));
                lines << line;
                if (line.endsWith('\\'))
                    lines << plainLines.at(random.bounded(2)); // what the continuation carries
                continue;
            }
            // A source list: "=" or "+=", sources on its line or not, continued or not.
            QByteArray list = random.bounded(2) ? "C_SOURCES = " : "C_SOURCES += ";
            // 0 to 2 sources go on the list line itself, and 0 to 2 more go on continued lines.
            const int own = random.bounded(3);
            for (int k = 0; k < own; ++k) {
                const QByteArray source = "Src/o" + QByteArray::number(random.bounded(1000)) + ".c";
                list += source + ' ';
                sources << source;
            }
            const int continuation = random.bounded(3);
            lines << list + (continuation > 0 ? "\\" : "");
            for (int k = 0; k < continuation; ++k) {
                const QByteArray source =
                    k == 0 && random.bounded(2)
                        ? QByteArray("Src/main.c")
                        : "Src/c" + QByteArray::number(random.bounded(1000)) + ".c";
                // The last continued line has no backslash, so the list ends before the next
                // piece.
                lines << source + (k + 1 < continuation ? " \\" : "");
                sources << source;
            }
        }
        const QByteArray makefile = lines.join('\n') + '\n';
        for (const bool build : {false, true}) {
            QString note;
            const QByteArray rule = MakefileRewrite::ruleText(
                makefile, {}, build ? generated : QByteArray(), QStringLiteral("/arm"), &note);
            // Splitting on the final line feed leaves an empty last element, which removeLast
            // drops.
            QByteArrayList physical = rule.split('\n');
            physical.removeLast();
            const QList<qsizetype> starts = logicalStarts(physical);
            const auto fail = [&](const QString& what) {
                return QStringLiteral(
                           "seed %1, trial %2, %3 mode: %4\n--- Makefile\n%5--- .rule\n%6")
                    .arg(seed)
                    .arg(trials)
                    .arg(build ? "build" : "header")
                    .arg(what, QString::fromUtf8(makefile), QString::fromUtf8(rule));
            };

            // Every line of the make file that is not a list line stays, in order, and begins
            // a logical line exactly where it began one in the make file.
            const QList<qsizetype> ownStarts = logicalStarts(lines);
            qsizetype at = 0;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QByteArray line = lines.at(i);
                // List lines are replaced by the rule, and header mode drops -include lines, so
                // neither is looked for.
                if (line.startsWith("C_SOURCE") || (line.startsWith("-include") && !build))
                    continue;
                if (build)
                    line.replace("Src/main.c", "Src/cvmain.c");
                // The search only moves forward, so lines that are found but out of order still
                // fail.
                while (at < physical.size() && physical.at(at) != line)
                    ++at;
                if (at >= physical.size())
                    QFAIL(qPrintable(fail(QStringLiteral("line %1 lost").arg(i))));
                // A kept line must begin a logical line in the rule exactly when it began one in
                // the make file; otherwise a continuation was added or lost around it.
                if (ownStarts.contains(i) != starts.contains(at))
                    QFAIL(qPrintable(fail(QStringLiteral("line %1 joined or split").arg(i))));
                ++at;
            }
            // The rule's own lines after the make file's each start a logical line.
            const qsizetype own = physical.indexOf("C_INCLUDES += -Icorvane");
            for (qsizetype i = own; i < physical.size(); ++i) {
                if (!starts.contains(i))
                    QFAIL(qPrintable(fail(QStringLiteral("own line %1 swallowed").arg(i))));
            }
            const QByteArrayList listed = listedSources(physical);
            if (build) {
                // Each generated source must appear exactly once, whatever lists the make file
                // had.
                for (const QByteArray& source : {"corvane/m0.c", "corvane/task.c"}) {
                    if (listed.count(source) != 1)
                        QFAIL(qPrintable(fail(QStringLiteral("%1 listed %2 times")
                                                  .arg(source)
                                                  .arg(listed.count(source)))));
                }
            }
            // Every source the make file listed must still be listed, renamed in build mode.
            for (QByteArray source : sources) {
                if (build)
                    source.replace("Src/main.c", "Src/cvmain.c");
                if (!listed.contains(source))
                    QFAIL(qPrintable(fail(QStringLiteral("%1 not listed").arg(source))));
            }
            // The note has to appear exactly in build mode on a make file without any C_SOURCE
            // text, and nowhere else.
            if (note.isEmpty() == (build && !makefile.contains("C_SOURCE")))
                QFAIL(qPrintable(fail(QStringLiteral("note \"%1\"").arg(note))));
        }
        ++trials;
    }
    // Even on a slow machine, the 3-second budget must allow more than 100 trials.
    QVERIFY(trials > 100);
}

void TestMakefileRewrite::ruleMeansWhatTheMakefileMeant_data()
{
    QTest::addColumn<QByteArray>("makefile");
    QTest::addColumn<QByteArray>("sourceText");

    const QByteArray build = "C_SOURCES += corvane/m0.c corvane/task.c";
    // make ends a line whose backslash a blank follows, and one that ends in two backslashes.
    const QByteArray blankAfterBackslash = "C_SOURCES = Src/main.c a.c \\ \nOPT = -Og\n";
    QTest::newRow("header mode: backslash and blank ending a source list")
        << blankAfterBackslash << QByteArray();
    QTest::newRow("build mode: backslash and blank ending a source list")
        << blankAfterBackslash << build;
    QTest::newRow("header mode: two backslashes ending a source list")
        << QByteArray("C_SOURCES = a.c \\\\\nOPT = -Og\n") << QByteArray();
    // A line that the one before continues belongs to that one, whatever it begins with.
    const QByteArray continuedIntoList = "X = a \\\nC_SOURCES = b.c\nOPT = -Og\n";
    QTest::newRow("header mode: a source list continuing the line before")
        << continuedIntoList << QByteArray();
    QTest::newRow("build mode: a source list continuing the line before")
        << continuedIntoList << build;
    QTest::newRow("header mode: -include continuing the line before")
        << QByteArray("C_DEFS = -DA \\\n-include cfg.h\nOPT = -Og\n") << QByteArray();
    QTest::newRow("header mode: -include continued by the next line")
        << QByteArray("-include build/a.d \\\nTARGET = fw\nOPT = -Og\n") << QByteArray();
    // make drops only the CR right before a line feed; a CR left over ends the line, so the
    // backslash before it continues nothing.
    QTest::newRow("header mode: backslash, CR, CR LF")
        << QByteArray("X = a \\\r\r\nY = 1\n") << QByteArray();
    // The file has no final line feed, so the backslash and CR are the last bytes make reads.
    QTest::newRow("build mode: last line without line feed ends in backslash, CR")
        << QByteArray("C_SOURCES = a.c\nY = 1\nX = a \\\r") << build;
}

// Every variable of the make file but the rewrite's own has the value in .rule that it has in
// the make file, and C_SOURCES lists the make file's sources (with the generated ones and the
// rewritten main source in build mode).
void TestMakefileRewrite::ruleMeansWhatTheMakefileMeant()
{
    QFETCH(QByteArray, makefile);
    QFETCH(QByteArray, sourceText);
    QTemporaryDir folder;
    writeFile(folder.filePath("Makefile"), makefile);
    // write must succeed before make reads either file.
    QCOMPARE(MakefileRewrite::write(folder.path(), sourceText, "/arm"), QString());

    MadeVariables original = madeVariables(folder.path(), QStringLiteral("Makefile"));
    MadeVariables rule = madeVariables(folder.path(), QStringLiteral(".rule"));
    QCOMPARE(original.failure, QString());
    QCOMPARE(rule.failure, QString());

    // The source text is a line of make text itself: "C_SOURCES +=" and the generated sources.
    QByteArrayList sources = valueWords(sourceText);
    // The make file's own sources follow, with Src/main.c renamed only in build mode.
    for (const QByteArray& word : valueWords(original.lines.value("C_SOURCES")))
        sources << (sourceText.isEmpty() ? word
                                         : QByteArray(word).replace("Src/main.c", "Src/cvmain.c"));
    QCOMPARE(valueWords(rule.lines.value("C_SOURCES")), sources);

    // MAKEFILE_LIST is make's list of the files it read: it names .rule there.
    for (const char* own :
         {"C_SOURCES", "C_INCLUDES", "CC", "AS", "CP", "AR", "SZ", "MAKEFILE_LIST"}) {
        // Variables the rewrite sets itself differ on purpose and are removed from both maps
        // before the comparison.
        original.lines.remove(own);
        rule.lines.remove(own);
    }
    // values() follows key order, so the same names must map to the same printed lines, assignment
    // form included.
    QCOMPARE(rule.lines.values(), original.lines.values());
}

void TestMakefileRewrite::libraryNameIsTakenOrRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    // Each name from here down to the quote row should make write refuse the library.
    QTest::newRow("backslash at its end") << QStringLiteral("lib\\") << true;
    QTest::newRow("blank") << QStringLiteral("my lib") << true;
    QTest::newRow("number sign") << QStringLiteral("lib#2") << true;
    QTest::newRow("dollar") << QStringLiteral("lib$2") << true;
    // make takes these, the shell that runs its commands does not.
    QTest::newRow("semicolon runs a command") << QStringLiteral("x;y") << true;
    QTest::newRow("parentheses stop the shell") << QStringLiteral("drv(v2)") << true;
    QTest::newRow("quote") << QStringLiteral("Bob's") << true;
    QTest::newRow("star expands") << QStringLiteral("a*") << true;
    // A name made of UTF-8 and punctuation should be taken.
    QTest::newRow("UTF-8 and punctuation") << QStringLiteral("drv-2.1+x@y,\u00e9") << false;
}

// A refused name leaves no .rule behind; a taken one reaches the compiler's flags and
// sources word for word through make and the shell that runs its "header" target.
void TestMakefileRewrite::libraryNameIsTakenOrRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    writeFile(folder.filePath("Makefile"), "C_SOURCES = a.c\nCC = gcc\n");
    writeFile(folder.filePath("Libs/drv/sources"), "d.c\n");
    // The test library sits beside drv, so drv's line shows where the tested name lands in order.
    writeFile(folder.filePath("Libs/" + name + "/sources"), "l.c\n");
    const QString refusal = MakefileRewrite::write(folder.path(), QByteArray(), "/arm");
    if (refused) {
        // The refusal has to name the folder of the refused library.
        QVERIFY2(refusal.contains(folder.filePath("Libs/" + name)), qPrintable(refusal));
        QVERIFY(!QFileInfo::exists(folder.filePath(".rule")));
        return;
    }
    QCOMPARE(refusal, QString());
    const MakeRun header =
        runMake(folder.path(), {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral(".rule"),
                                QStringLiteral("header")});
    QCOMPARE(header.failure, QString());
    const QByteArray library = "Libs/" + name.toUtf8();
    // The header target echoes includes, defines, C sources and assembler sources. The empty ones
    // vanish when simplified, so the expected words are the three includes, then both libraries'
    // sources, then the make file's own a.c.
    QCOMPARE(header.printed.simplified().split(' '),
             (QByteArrayList{"-Icorvane", "-ILibs/drv", "-I" + library, "Libs/drv/d.c",
                             library + "/l.c", "a.c"}));
}

// Runs the test without a GUI application.
QTEST_GUILESS_MAIN(TestMakefileRewrite)
#include "tst_makefilerewrite.moc"
