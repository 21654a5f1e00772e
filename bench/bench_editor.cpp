// Opening a large C file in the code editor: a 10,000-line task source put into a new
// component (construct, setText, colour it all, show) against the least the same job
// needs, in the same run: QScintilla's own widget with the editor's lexer, given the same
// text, coloured all and shown. (A QPlainTextEdit was slower than the editor and could not
// tell a slow editor.)
//
// Floor and editor alternate round by round; prints the median seconds of 7 rounds of
// each, their ratio with its goal (at most 3) and "ratio" last.

#include "editor/codeeditwidget.h"
#include "editor/codelexer.h"
#include "editor/customtextedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Lines = 10000;
constexpr int Rounds = 7;

QString largeSource()
{
    QString text =
        QStringLiteral("#include \"task.h\"\n/* A generated task, many times over. */\n");
    int line = 2;
    for (int n = 0; line < Lines; ++n) {
        text += QStringLiteral("static int counter%1 = 0; // counts the ticks\n"
                               "void __cv_event_State%1_evtTick(void)\n{\n"
                               "    if (counter%1 < 100) {\n"
                               "        counter%1 += 2;\n"
                               "    }\n"
                               "    printf(\"tick %d\\n\", counter%1);\n"
                               "}\n\n")
                    .arg(n);
        line += 9;
    }
    return text;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));
    const QString text = largeSource();

    QList<double> floorTimes;
    QList<double> editorTimes;
    for (int r = 0; r < Rounds; ++r) {
        floorTimes << timed([&text]() {
            QWidget window;
            window.resize(800, 600);
            auto* edit = new QsciScintilla(&window);
            edit->setLexer(new CodeLexer(edit));
            edit->resize(800, 600);
            edit->setText(text);
            edit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
            window.show();
            QApplication::processEvents();
        });
        editorTimes << timed([&text]() {
            QWidget window;
            window.resize(800, 600);
            CustomTextEdit editor(&window);
            editor.editWidget()->resize(800, 600);
            editor.setText(text);
            editor.editWidget()->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
            window.show();
            QApplication::processEvents();
        });
    }
    const double floorSeconds = median(floorTimes);
    const double editorSeconds = median(editorTimes);
    std::printf("floor: QsciScintilla + the editor's lexer, setText, coloured, shown: %.4f s "
                "(median of %d)\n",
                floorSeconds, Rounds);
    std::printf("code editor open, coloured, shown: %.4f s (median of %d)\n", editorSeconds,
                Rounds);
    std::printf("editor against the floor: %.2f (goal <= 3)\n", editorSeconds / floorSeconds);
    std::printf("ratio %.2f\n", editorSeconds / floorSeconds);
    return 0;
}
