#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("corvane"));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1024, 768);
    window.showMaximized();

    return app.exec();
}
