// Completion at the end of a 2,000-line task: the editor's updateCompletion (parse,
// complete, words prepared) against the floor, libclang in this process parsing the same
// text under the same file name, with the same header from memory, arguments and options,
// and completing at the same place: all of the editor's work but preparing the words. clang-14
// -fsyntax-only run as a child (start to end) is printed as a second line: it carries a
// process start, so it is no floor.
//
// Floor, editor and child alternate round by round; prints the median seconds of 7 rounds
// of each, the ratios with their goals and "ratio" (editor against the floor) last.

#include "analysis/clangholders.h"
#include "analysis/compileflags.h"
#include "analysis/slotprototypes.h"
#include "editor/codeeditwidget.h"
#include "editor/customtextedit.h"
#include "model/project.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Lines = 2000;
constexpr int Rounds = 7;

QString taskSource()
{
    QString text = QStringLiteral("#include <stdio.h>\n#include \"task.h\"\n");
    int line = 2;
    for (int n = 0; line < Lines - 4; ++n) {
        text += QStringLiteral("static int counter%1;\n"
                               "void __cv_event_State%1_evtTick(void)\n{\n"
                               "    if (counter%1 < 100) {\n"
                               "        counter%1 += 2;\n"
                               "    }\n"
                               "}\n\n")
                    .arg(n);
        line += 8;
    }
    text += QStringLiteral("void sloLast(void)\n{\n    prin");
    return text;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));
    const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-14"));
    if (clang.isEmpty()) {
        std::fprintf(stderr, "clang-14 not found (scripts/setup.sh deps installs it)\n");
        return 1;
    }
    QTemporaryDir folder;
    const QString generated = folder.filePath(QStringLiteral("corvane"));
    QDir().mkpath(generated);
    const QString flagsPath = folder.filePath(QStringLiteral(".clang_complete"));
    writeFile(flagsPath, QStringLiteral("-I") + generated + QLatin1Char('\n'));
    const QString text = taskSource();

    Project project;
    project.headerText = QStringLiteral("extern int handle;");
    QWidget window;
    CustomTextEdit editor(&window);
    editor.setProject(&project, folder.filePath(QStringLiteral("board.corvane")));
    editor.setCompileFlagsPath(flagsPath);
    editor.setText(text);
    editor.editWidget()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);

    // The floor reads from the disk what the editor hands libclang in memory.
    const QString source = folder.filePath(QStringLiteral("task.c"));
    writeFile(source, text);
    writeFile(generated + QStringLiteral("/task.h"), partialTaskHeader(project.headerText, text));
    const QStringList arguments = CompileFlags::read(flagsPath, QString(), generated).arguments()
                                  << QStringLiteral("-fsyntax-only") << source;

    // The cursor stands at the end of the text: its line, and its column in bytes.
    const unsigned lastLine = unsigned(text.count(QLatin1Char('\n')) + 1);
    const unsigned lastColumn =
        unsigned(text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1).toUtf8().size() + 1);
    const QStringList parseArguments =
        CompileFlags::read(flagsPath, QString(), generated).arguments();
    ClangIndex index(clang_createIndex(1, 0));
    // The file name and the header the editor hands libclang from memory.
    const QString editorFile = QStringLiteral("dummyfile.cpp");
    const QByteArray editorFileName = editorFile.toUtf8();

    QList<double> floorTimes;
    QList<double> childTimes;
    QList<double> editorTimes;
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        {
            UnsavedFiles unsaved;
            unsaved.add(generated + QStringLiteral("/task.h"),
                        partialTaskHeader(project.headerText, text));
            unsaved.add(editorFile, text);
            const TranslationUnit unit = parseUnit(index.get(), editorFile, parseArguments, unsaved,
                                                   clang_defaultReparseOptions(nullptr));
            const CompletionResults results(
                unit ? clang_codeCompleteAt(unit.get(), editorFileName.constData(), lastLine,
                                            lastColumn, unsaved.data(), unsaved.count(),
                                            clang_defaultCodeCompleteOptions())
                     : nullptr);
            if (!results || results->NumResults == 0) {
                std::fprintf(stderr, "libclang did not complete\n");
                return 1;
            }
        }
        floorTimes << clock.nsecsElapsed() / 1e9;

        QProcess child;
        clock.restart();
        child.start(clang, arguments);
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(1000);
            std::fprintf(stderr, "clang-14 did not end\n");
            return 1;
        }
        childTimes << clock.nsecsElapsed() / 1e9;

        clock.restart();
        editor.updateCompletion();
        while (editor.editWidget()->wordsPending()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        editorTimes << clock.nsecsElapsed() / 1e9;
    }
    const double floorSeconds = median(floorTimes);
    const double childSeconds = median(childTimes);
    const double editorSeconds = median(editorTimes);
    std::printf("floor: libclang parse + complete in process: %.4f s (median of %d)\n",
                floorSeconds, Rounds);
    std::printf("clang-14 -fsyntax-only, child start to end: %.4f s (median of %d)\n", childSeconds,
                Rounds);
    std::printf("updateCompletion, words prepared:           %.4f s (median of %d)\n",
                editorSeconds, Rounds);
    std::printf("editor against the child process: %.2f (no goal: the child's start is in it)\n",
                editorSeconds / childSeconds);
    std::printf("editor against the floor: %.2f (goal <= 1.5)\n", editorSeconds / floorSeconds);
    std::printf("ratio %.2f\n", editorSeconds / floorSeconds);
    return 0;
}
