#include "maincontrol.h"
#include "messageboxhandler.h"
#include "messages.h"
#include "servicefactory.h"
#include "startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));

    MessageBoxHandler messageBoxes;
    setMessageHandler(&messageBoxes);

    // The translation is looked up before the command line changes the
    // working folder.
    QTranslator translator;
    const QString language = selectInterfaceLanguage(translator);
    QApplication::installTranslator(&translator);

    int result = 0;
    {
        ServiceFactory services = ServiceFactory::standIns();
        MainControl control(language, services);
        openStartWindows(control, QApplication::arguments().mid(1));
        result = QApplication::exec();
    }
    setMessageHandler(nullptr);
    return result;
}
