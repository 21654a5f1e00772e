// Opening a large C file in the code editor: a 10,000-line task source put into a new
// component (construct, setText, colour it all, show) against a shown QPlainTextEdit
// given the same text with setPlainText, in the same run.
//
// Prints the median seconds of 7 rounds of each and their ratio (aim at most 3).

#include "editor/codeeditwidget.h"
#include "editor/customtextedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPlainTextEdit>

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
            auto* edit = new QPlainTextEdit(&window);
            edit->resize(800, 600);
            edit->setPlainText(text);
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
    std::printf("QPlainTextEdit::setPlainText, shown: %.4f s (median of %d)\n", floorSeconds,
                Rounds);
    std::printf("code editor open, coloured, shown:  %.4f s (median of %d)\n", editorSeconds,
                Rounds);
    std::printf("ratio: %.2f (goal <= 3)\n", editorSeconds / floorSeconds);
    return 0;
}
