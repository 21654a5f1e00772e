// The find-file dialog offscreen: what it lists for a name and a folder, how a file is
// chosen, and a folder reached through the chooser of DialogRunner.
#include "dialogs/dialogrunner.h"
#include "dialogs/findfiledialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Creates an empty file by opening it for writing; the QFile closes it when it goes out of scope.
// A false return lets the caller's QVERIFY stop the test setup.
bool makeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Reads the first column of every top-level row of the dialog's tree and sorts the texts, so a
// comparison holds whatever order the dialog fills the tree in.
QStringList listed(const FindFileDialog& dialog)
{
    const auto* tree = dialog.findChild<QTreeWidget*>();
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        names << tree->topLevelItem(i)->text(0);
    }
    names.sort();
    return names;
}

// The tests read this button's enabled state, which they expect to follow whether any file is
// listed.
QPushButton* okButton(const FindFileDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The second combo box of the dialog is the name box, the first the folder box.
QComboBox* box(const FindFileDialog& dialog, int index)
{
    return dialog.findChildren<QComboBox*>().at(index);
}
} // namespace

// Each test starts from a fresh temporary folder, with DialogRunner in test mode. In that mode a
// dialog it shows is passed to the handler registered with expect instead of waiting for a user.
class TestFindFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void looksAsGiven();
    void listsByPrefixAndCase_data();
    void listsByPrefixAndCase();
    void okChoosesTheCurrentFile();
    void activationChooses();
    void browseSearchesTheChosenFolder();
    void cancelledBrowseChangesNothing();

private:
    // Held by pointer so init can make a new folder for each test; the previous QTemporaryDir, and
    // with it its folder, is destroyed when the pointer is reassigned.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFindFileDialog::init()
{
    DialogRunner::setTestMode(true);
    // Starts each test with no handlers left over from an earlier one.
    DialogRunner::clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Among these, arduino and arduino.bak match the name arduino. Arduino_debug differs from
    // arduino_debug only in case and must not match it.
    for (const char* name : {"arduino", "arduino.bak", "Arduino_debug", "arduino_debug", "other"}) {
        QVERIFY(makeFile(m_dir->filePath(QString::fromLatin1(name))));
    }
    // The folder and the link also start with arduino; the listing tests expect neither to appear,
    // since only plain files are listed.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("arduino_folder")));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("arduino")),
                        m_dir->filePath(QStringLiteral("arduino_link"))));
}

void TestFindFileDialog::cleanup()
{
    // A handler still pending means the dialog it was meant for was never shown.
    QCOMPARE(DialogRunner::pending(), 0);
    DialogRunner::setTestMode(false);
}

void TestFindFileDialog::looksAsGiven()
{
    // With an empty folder the folder box shows the current directory, and with an empty title the
    // default title is used.
    FindFileDialog dialog(nullptr, {"arduino_debug", "arduino"}, QString(), QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("find file"));
    QCOMPARE(dialog.size(), QSize(480, 320));
    QCOMPARE(box(dialog, 0)->currentText(), QDir::toNativeSeparators(QDir::currentPath()));
    QCOMPARE(box(dialog, 1)->count(), 2);
    QCOMPARE(dialog.findChild<QTreeWidget*>()->headerItem()->text(0),
             QStringLiteral("Matching Files"));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    // Sorted because the order findChildren returns is not part of what is tested.
    labels.sort();
    QCOMPARE(labels, (QStringList{"File name (including wildcards):", "Search in:"}));
    // Nothing is chosen until the dialog is accepted on a file.
    QCOMPARE(dialog.selectedFile, QString());

    FindFileDialog titled(nullptr, {"x"}, m_dir->path(), QStringLiteral("select arduino path"));
    QCOMPARE(titled.windowTitle(), QStringLiteral("select arduino path"));
}

void TestFindFileDialog::listsByPrefixAndCase_data()
{
    QTest::addColumn<int>("nameIndex");
    QTest::addColumn<QStringList>("expected");

    // Plain files only: no folder, no link.
    QTest::newRow("first name") << 0 << QStringList{"arduino_debug"};
    // Prefix matching: arduino also lists arduino.bak and arduino_debug, but not Arduino_debug,
    // the folder or the link.
    QTest::newRow("second name, by prefix")
        << 1 << QStringList{"arduino", "arduino.bak", "arduino_debug"};
    QTest::newRow("no match") << 2 << QStringList();
}

void TestFindFileDialog::listsByPrefixAndCase()
{
    QFETCH(int, nameIndex);
    QFETCH(QStringList, expected);

    FindFileDialog dialog(nullptr, {"arduino_debug", "arduino", "missing"}, m_dir->path(),
                          QString());
    // Changing the name box is enough to run a new search; the test triggers nothing else.
    box(dialog, 1)->setCurrentIndex(nameIndex);
    QCOMPARE(listed(dialog), expected);
    // With no match, as for the name missing, the OK button is disabled and the tree has no
    // current item; with any match both are set.
    QCOMPARE(okButton(dialog)->isEnabled(), !expected.isEmpty());
    const auto* tree = dialog.findChild<QTreeWidget*>();
    QCOMPARE(tree->currentItem() != nullptr, !expected.isEmpty());
}

void TestFindFileDialog::okChoosesTheCurrentFile()
{
    FindFileDialog dialog(nullptr, {"arduino_debug"}, m_dir->path(), QString());
    // The handler runs once the dialog is shown and accepts it through its own OK button.
    DialogRunner::expect([](QDialog* shown) {
        shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    // The chosen path joins three parts: the folder in native separators, the native separator,
    // and the name of the current match, here the only one.
    QCOMPARE(dialog.selectedFile,
             QDir::toNativeSeparators(m_dir->path()) + QDir::separator() + "arduino_debug");
}

void TestFindFileDialog::activationChooses()
{
    FindFileDialog dialog(nullptr, {"arduino"}, m_dir->path(), QString());
    DialogRunner::expect([](QDialog* shown) {
        auto* tree = shown->findChild<QTreeWidget*>();
        const QList<QTreeWidgetItem*> found = tree->findItems("arduino.bak", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Emitting itemActivated acts as a double click would; the dialog accepts with the
        // activated row, arduino.bak, although three files match.
        emit tree->itemActivated(found.first(), 0);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFile,
             QDir::toNativeSeparators(m_dir->path()) + QDir::separator() + "arduino.bak");
}

void TestFindFileDialog::browseSearchesTheChosenFolder()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // The file name extends arduino_debug, so the prefix search in this folder finds it.
    QVERIFY(makeFile(other.filePath(QStringLiteral("arduino_debug.sh"))));
    FindFileDialog dialog(nullptr, {"arduino_debug"}, QString(), QString());
    const QString folder = other.path();
    DialogRunner::expect([folder](QDialog* shown) {
        auto* chooser = qobject_cast<QFileDialog*>(shown);
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Select Directory"));
        chooser->selectFile(folder);
        static_cast<QDialog*>(chooser)->accept();
    });
    // The click opens the folder chooser through DialogRunner; the handler has chosen and accepted
    // the folder by the time click returns.
    dialog.findChild<QToolButton*>()->click();
    // The chosen folder is added to the folder box beside the current directory and made current.
    QCOMPARE(box(dialog, 0)->count(), 2);
    QCOMPARE(box(dialog, 0)->currentText(), QDir::toNativeSeparators(folder));
    QCOMPARE(listed(dialog), QStringList{"arduino_debug.sh"});
    QVERIFY(okButton(dialog)->isEnabled());
}

void TestFindFileDialog::cancelledBrowseChangesNothing()
{
    FindFileDialog dialog(nullptr, {"arduino"}, m_dir->path(), QString());
    // Rejecting the chooser must leave the single folder entry and the earlier listing as they
    // were.
    DialogRunner::expect([](QDialog* shown) { shown->reject(); });
    dialog.findChild<QToolButton*>()->click();
    QCOMPARE(box(dialog, 0)->count(), 1);
    QCOMPARE(listed(dialog), (QStringList{"arduino", "arduino.bak", "arduino_debug"}));
}

// QTEST_MAIN supplies main with the application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFindFileDialog)
#include "tst_findfiledialog.moc"
