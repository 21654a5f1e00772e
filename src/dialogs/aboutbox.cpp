/*
 * Builds and shows the about dialog. text() joins a translated tagline with a "Version
 * major.minor.0" line from AppInfo, and exec() shows that text in a modal message box.
 */
#include "dialogs/aboutbox.h"

#include "dialogs/dialogrunner.h"
#include "model/appinfo.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

QString AboutBox::text(const AppInfo& info)
{
    return QCoreApplication::translate(
               "AppInfo",
               "corvane - A graphical tool for designing and simulating embedded system") +
           QLatin1Char('\n') + QLatin1Char('\n') +
           QCoreApplication::translate("AppInfo", "Version %1.%2.0")
               .arg(QString::number(info.major), QString::number(info.minor)) +
           QLatin1Char('\n');
}

int AboutBox::exec(const AppInfo& info)
{
    // The cast yields null when parentWidget is not a QWidget, leaving the box unparented and
    // without the window's icon.
    auto* parent = qobject_cast<QWidget*>(info.parentWidget);
    QMessageBox box(parent);
    if (parent)
        box.setIconPixmap(parent->windowIcon().pixmap(64, 64));
    box.setWindowTitle(QCoreApplication::translate("AppInfo", "About corvane"));
    box.setText(text(info));
    return DialogRunner::exec(&box);
}
