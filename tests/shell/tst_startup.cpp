/*
 * Tests two start-up steps: choosing the interface language from a file in the home folder, the
 * default locale and the translations in the working folder's po folder, and opening the first
 * windows from a folder and project names on the command line. Each run builds its files in a
 * temporary folder and makes a folder current. cleanup restores the working folder, the default
 * locale, the language file and the message handler, and deletes any windows left open, because
 * all of these belong to the whole process. Standard error is redirected to a temporary file
 * around the call, so its messages can be compared.
 */
#include "answeringmessages.h"
#include "files/folders.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/startup.h"
#include "shelltestservices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace {

// What the code under test writes to standard error while it lives.
class StandardErrorCapture
{
public:
    // The fflush before dup2 sends text already buffered to the real stderr rather than into the
    // file. m_saved keeps the original descriptor so it can be put back.
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file.open();
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }

    // Restores first, which flushes stderr into the file, and then reads the file from its start.
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    // Only the first call acts. Setting m_saved to -1 makes later calls, such as the destructor's
    // after text(), do nothing.
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

QString languageFile()
{
    return QDir::homePath() + QStringLiteral("/corvane/configure/language");
}

// A failing QVERIFY here returns only from this helper. The failure is recorded, but the calling
// test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The smallest file the translator accepts: the translation file's magic number.
const QByteArray emptyTranslation = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");

QList<MainWindow*> mainWindows()
{
    QList<MainWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget)) {
            windows.append(window);
        }
    }
    return windows;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_savedCurrent = QDir::currentPath(); }

    void cleanup()
    {
        QDir::setCurrent(m_savedCurrent);
        QLocale::setDefault(QLocale::c());
        QFile::remove(languageFile());
        qDeleteAll(mainWindows());
        setMessageHandler(nullptr);
    }

    void selectInterfaceLanguage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("locale");
        QTest::addColumn<bool>("withPo");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("German whatever the locale")
            << QByteArray("German\n") << true << int(QLocale::French) << true << "German"
            << "German" << true;
        // The first word is taken after the leading blanks, and the rest of the file is ignored.
        // There is no French.qm, so the name is returned but nothing loads.
        QTest::newRow("first word after blanks")
            << QByteArray("  French  x\nItalian\n") << true << int(QLocale::English) << true << ""
            << "French" << false;
        // A file that exists but is empty yields an empty name, and the German locale is not
        // consulted.
        QTest::newRow("empty file") << QByteArray() << true << int(QLocale::German) << true << ""
                                    << "" << false;
        QTest::newRow("no file, French locale")
            << QByteArray() << false << int(QLocale::French) << true << "French"
            << "French" << true;
        // With no file the locale decides. Italian has no translation, so the result falls back to
        // "English" and nothing is loaded.
        QTest::newRow("no file, Italian locale")
            << QByteArray() << false << int(QLocale::Italian) << true << ""
            << "English" << false;
        // A name read from the file is returned even when the only translation present is for
        // another language.
        QTest::newRow("name without translation")
            << QByteArray("Klingon") << true << int(QLocale::English) << true << "German"
            << "Klingon" << false;
        // Without a po folder the result is "English", although the file names German.
        QTest::newRow("no po folder")
            << QByteArray("German") << true << int(QLocale::German) << false << ""
            << "English" << false;
    }

    void selectInterfaceLanguage()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, withFile);
        QFETCH(int, locale);
        QFETCH(bool, withPo);
        QFETCH(QString, translation);
        QFETCH(QString, expected);
        QFETCH(bool, loaded);
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        if (withFile) {
            writeFile(languageFile(), file);
        }
        QLocale::setDefault(QLocale(QLocale::Language(locale)));
        if (withPo) {
            QVERIFY(QDir().mkdir(work.filePath(QStringLiteral("po"))));
        }
        // Writes po/<name>.qm only for rows that name a translation.
        if (!translation.isEmpty()) {
            writeFile(work.filePath(QStringLiteral("po/") + translation + QStringLiteral(".qm")),
                      emptyTranslation);
        }
        QTranslator translator;
        QCOMPARE(::selectInterfaceLanguage(translator), expected);
        // The translator has a file path only when a translation was loaded. In that case the file
        // name is the returned name plus ".qm".
        QCOMPARE(!translator.filePath().isEmpty(), loaded);
        if (loaded) {
            QCOMPARE(QFileInfo(translator.filePath()).fileName(), expected + QStringLiteral(".qm"));
        }
    }

    void openStartWindows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("projects");
        QTest::addColumn<QString>("error");
        // {work} and {start} are replaced inside the test, because the temporary folder and the
        // starting folder are known only then.
        const QString folder = QStringLiteral("{work}/Ördner");
        QTest::newRow("none") << QStringList{} << "{start}" << 1 << 0 << "";
        QTest::newRow("folder only") << QStringList{folder} << folder << 1 << 0 << "";
        // Two project names open two windows, each holding one project.
        QTest::newRow("folder and two projects")
            << QStringList{folder, "a.zarn", QStringLiteral("Проект.zarn")} << folder << 2 << 2
            << "";
        // A folder that cannot be entered leaves the working folder unchanged and writes one line
        // to standard error. The project named after it is not opened, and only one empty window
        // appears.
        QTest::newRow("missing folder") << QStringList{"{work}/missing", "a.zarn"} << "{start}" << 1
                                        << 0 << "corvane: cannot change to folder {work}/missing\n";
        QTest::newRow("missing folder alone")
            << QStringList{"{work}/missing"} << "{start}" << 1 << 0
            << "corvane: cannot change to folder {work}/missing\n";
    }

    void openStartWindows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, current);
        QFETCH(int, windows);
        QFETCH(int, projects);
        QFETCH(QString, error);
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("Ördner"));
        QVERIFY(QDir().mkdir(folder));
        for (const QString& name : {QStringLiteral("a.zarn"), QStringLiteral("Проект.zarn")}) {
            QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"),
                                folder + QLatin1Char('/') + name));
        }
        const QString start = QDir::currentPath();
        auto expand = [&](QString text) {
            return text.replace(QStringLiteral("{work}"), work.path())
                .replace(QStringLiteral("{start}"), start);
        };
        for (QString& argument : arguments) {
            argument = expand(argument);
        }
        AnsweringMessages boxes;
        setMessageHandler(&boxes);
        // The list is read from the settings folder, which outlives the run.
        QFile::remove(mruFilePath());

        MainControl control(QStringLiteral("English"), shellTestServices());
        // The capture begins after the control is built, so only what openStartWindows writes is
        // compared.
        StandardErrorCapture capture;
        ::openStartWindows(control, arguments);
        QCOMPARE(capture.text(), expand(error));
        QCOMPARE(QDir::currentPath(), expand(current));
        const QList<MainWindow*> opened = mainWindows();
        QCOMPARE(opened.size(), windows);
        int withProject = 0;
        for (MainWindow* window : opened) {
            QVERIFY(window->isMaximized());
            withProject += window->project() ? 1 : 0;
        }
        QCOMPARE(withProject, projects);
        // The recent list puts the last project opened first: Проект.zarn, then a.zarn, which is
        // the argument order reversed.
        if (projects == 2) {
            QCOMPARE(control.recentFiles.size(), 2);
            QCOMPARE(control.recentFiles.first(), folder + QStringLiteral("/Проект.zarn"));
            QCOMPARE(control.recentFiles.last(), folder + QStringLiteral("/a.zarn"));
        }
        qDeleteAll(opened);
    }

private:
    QString m_savedCurrent;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
