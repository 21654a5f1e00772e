/*
 * Checks that the about box runs through DialogRunner in test mode, with its title and text built
 * from AppInfo's version 1.4. It also checks for a 64-pixel icon made from the window's icon and
 * for the window as the box's parent. The queued answer reads these fields and then accepts the
 * box.
 */
#include "dialogs/aboutbox.h"
#include "dialogs/dialogrunner.h"
#include "model/appinfo.h"

#include <QMessageBox>
#include <QtTest>

class TstAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void showsVersionWithWindowIcon();
};

void TstAboutBox::showsVersionWithWindowIcon()
{
    QCOMPARE(AppInfo().getVersion(), 1.4);

    QWidget window;
    QPixmap icon(128, 128);
    icon.fill(Qt::blue);
    window.setWindowIcon(QIcon(icon));
    AppInfo info(&window);

    DialogRunner::setTestMode(true);
    QString title;
    QString text;
    QSize iconSize;
    QWidget* parent = nullptr;
    DialogRunner::expect([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        // Dividing by the device pixel ratio gives the icon's logical size, the same on any
        // screen.
        iconSize = box->iconPixmap().size() / box->iconPixmap().devicePixelRatio();
        parent = box->parentWidget();
        d->accept();
    });
    AboutBox::exec(info);
    DialogRunner::setTestMode(false);

    QCOMPARE(title, QStringLiteral("About corvane"));
    QCOMPARE(text, QStringLiteral("corvane - A graphical tool for designing and simulating "
                                  "embedded system\n\nVersion 1.4.0\n"));
    QCOMPARE(iconSize, QSize(64, 64));
    QCOMPARE(parent, &window);
}

QTEST_MAIN(TstAboutBox)
#include "tst_aboutbox.moc"
