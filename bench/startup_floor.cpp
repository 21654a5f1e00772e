// The floor for bench_startup: a minimal Qt widgets program that opens one
// maximised main window and ends once it is mapped, as corvane does with
// --quit-after-show.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class QuitOnExpose : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_done = true;
                // The bench times the start-up to this line, not the end.
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitOnExpose quitter;
    app.installEventFilter(&quitter);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.showMaximized();
    return QApplication::exec();
}
