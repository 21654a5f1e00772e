#include "shell/startup.h"

#include "files/folders.h"
#include "files/options.h"
#include "model/messages.h"
#include "shell/frame/standardiconstyle.h"
#include "shell/maincontrol.h"
#include "shell/seams/messageboxhandler.h"
#include "shell/shelllog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

QString selectInterfaceLanguage(QTranslator& translator)
{
    QString language = Options::readLanguage();
    if (!language.isNull()) {
        qCDebug(lcShell).noquote() << "Locale by language file:" << language;
    } else {
        switch (QLocale().language()) {
        case QLocale::French:
            language = QStringLiteral("French");
            break;
        case QLocale::German:
            language = QStringLiteral("German");
            break;
        default:
            language = QStringLiteral("English");
            break;
        }
        qCDebug(lcShell, "Most appropriate system locale: %s", qPrintable(language));
    }

    const QDir po(programFile(QStringLiteral("po")));
    if (!po.exists()) {
        qCDebug(lcShell, "Not find the languange folder");
        return QStringLiteral("English");
    }
    const QString file = po.absolutePath() + QLatin1Char('/') + language + QStringLiteral(".qm");
    if (!language.isEmpty() && QFileInfo(file).isFile() && !translator.load(file)) {
        qCDebug(lcShell).noquote() << "translation not loaded:" << file;
    }
    return language;
}

void openStartWindows(MainControl& control, const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        control.newWindow();
        return;
    }
    const QString& folder = arguments.first();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "corvane: cannot change to folder %s\n",
                     folder.toLocal8Bit().constData());
    }
    if (arguments.size() == 1) {
        control.newWindow();
        return;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        control.newWindow(arguments.at(i));
    }
}

namespace {

// Quits the event loop once the first window has been painted: the first
// paint event of a window starts its paint, and the queued call runs once
// that paint and its flush to the screen are done.
class QuitAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] {
                // The bench times the start-up to this line, not the end.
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

int runCorvane(int& argc, char** argv, const ServiceFactory& services)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    // The debug lines are for whoever asks for them through QT_LOGGING_RULES
    // (whose rules take precedence over these); a user's terminal gets the
    // warnings only.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // The style chosen for this run (platform, -style, QT_STYLE_OVERRIDE),
    // keeping its standard icons once made.
    const QString styleName = QApplication::style()->name();
    if (!styleName.isEmpty()) {
        QApplication::setStyle(new StandardIconStyle(styleName));
    }

    MessageBoxHandler messageBoxes;
    setMessageHandler(&messageBoxes);

    // The translation is looked up before the command line changes the
    // working folder.
    QTranslator translator;
    const QString language = selectInterfaceLanguage(translator);
    QApplication::installTranslator(&translator);

    int result = 0;
    {
        MainControl control(language, services);
        // The toolkit has taken its own options out of the arguments.
        QStringList arguments = QApplication::arguments().mid(1);
        // For timing the start-up: the program ends once a window is painted.
        QuitAfterFirstPaint quitter;
        if (arguments.removeAll(QStringLiteral("--quit-after-show")) > 0) {
            app.installEventFilter(&quitter);
        }
        openStartWindows(control, arguments);
        result = QApplication::exec();
    }
    setMessageHandler(nullptr);
    return result;
}
