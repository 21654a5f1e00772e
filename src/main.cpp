#include "messageboxhandler.h"
#include "messages.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));

    MessageBoxHandler messageBoxes;
    setMessageHandler(&messageBoxes);

    QMainWindow window;
    messageBoxes.setLastMainWindow(&window);
    window.setWindowTitle(QStringLiteral("corvane"));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1024, 768);
    window.showMaximized();

    const int result = app.exec();
    setMessageHandler(nullptr);
    return result;
}
