// The floor for bench_startup: the least a program with corvane's frame does
// at start. One maximised QMainWindow with a menu bar, a tool bar and a
// status bar; it writes "shown" once the window's first paint is done and
// ends, as corvane does with --quit-after-show.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

// The same rule as corvane's: the first paint event of a window starts the
// paint; the queued call runs once that paint and its flush are done.
class QuitAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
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
    QuitAfterFirstPaint quitter;
    app.installEventFilter(&quitter);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    const char* const menus[] = {"&File", "&Edit", "&View", "&Project", "&Help"};
    for (const char* title : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Entry"));
    }
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    for (const char* name : {"New", "Open", "Save"}) {
        tools->addAction(QString::fromLatin1(name));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.showMaximized();
    return QApplication::exec();
}
