// Every menu entry the manual names, written "Menu &gt; Entry" in bold, is
// in a real window's menu bar under that text: a renamed or moved entry
// must take its manual page with it.
#include "../shell/shelltestservices.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

namespace {

const QString kHelpFolder = QStringLiteral(CORVANE_SOURCE_DIR "/help");

QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

// "File > Export > SVG..." for every entry under the menu, sub-menus walked.
void collect(QMenu* menu, const QString& path, QSet<QString>& paths)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString entry = path + QStringLiteral(" > ") + plain(action->text());
        paths.insert(entry);
        if (action->menu())
            collect(action->menu(), entry, paths);
    }
}

// The bold texts holding a ">" of every page: the menu paths it names.
QMap<QString, QString> namedPaths()
{
    QMap<QString, QString> named;
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QStringList pages = QDir(kHelpFolder).entryList({QStringLiteral("*.html")});
    for (const QString& page : pages) {
        QFile file(QDir(kHelpFolder).filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = bold.globalMatch(html); it.hasNext();) {
            QString text = QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
            text = text.simplified();
            if (text.contains(QLatin1Char('>')))
                named.insert(text, page);
        }
    }
    return named;
}

} // namespace

class TstManualMenus : public QObject
{
    Q_OBJECT

private slots:
    void namedEntriesAreInTheMenus();
};

void TstManualMenus::namedEntriesAreInTheMenus()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    QSet<QString> paths;
    for (QAction* action : window->menuBar()->actions()) {
        if (action->menu())
            collect(action->menu(), plain(action->text()), paths);
    }
    QVERIFY(paths.contains(QStringLiteral("File > Export > PNG...")));

    const QMap<QString, QString> named = namedPaths();
    // The pages on building, tracing and debugging name their entries.
    QVERIFY(named.size() >= 10);
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        QVERIFY2(paths.contains(it.key()), qPrintable(it.value() + QLatin1String(": ") + it.key()));
}

QTEST_MAIN(TstManualMenus)
#include "tst_manualmenus.moc"
