/*
 * Tests the general, display and printing options pages. Each case runs in its own empty temporary
 * working folder, and DialogRunner is in test mode so that modal dialogs are answered by callbacks
 * queued with expect. Pages builds the three pages under one QDialog and wraps them in
 * OptionDialogPages. Options are copied into that wrapper with fill, its getters follow what is
 * clicked and typed, and Options::applyDialog copies the values back. save then writes the options
 * file, which rcValue reads key by key, and the language file sits beside it.
 */
#include "dialogs/dialogrunner.h"
#include "dialogs/optdisplaydlgimpl.h"
#include "dialogs/optgeneraldlgimpl.h"
#include "dialogs/optiondialogpages.h"
#include "dialogs/optprintingdlgimpl.h"
#include "files/folders.h"
#include "files/options.h"
#include "files/serialsettings.h"
#include "optionsfile.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gathers the combo box's item texts in display order so that a whole list can be compared in one
// QCOMPARE; an empty box gives an empty list.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// Follows the focus chain to the first widget that accepts Tab focus, skipping labels and other
// widgets without it. If nothing else qualifies, the walk comes back round to widget and returns
// it, so the loop always ends.
QWidget* nextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The three pages under one parent, as the options dialog holds them.
struct Pages
{
    // Declared first, so it is built before the pages that take it as their parent and destroyed
    // last; the pages are its children and it deletes them, so Pages does not delete the raw
    // pointers.
    QDialog dialog;
    OptGeneralDlgImpl* general = new OptGeneralDlgImpl(&dialog);
    OptDisplayDlgImpl* display = new OptDisplayDlgImpl(&dialog);
    OptPrintingDlgImpl* printing = new OptPrintingDlgImpl(&dialog);
    // Built last from the three page pointers once they exist, and destroyed first, so it never
    // outlives the pages.
    OptionDialogPages pages{general, display, printing};
};

} // namespace

// QtTest calls init before and cleanup after every test slot, so each case gets a fresh temporary
// working folder and test mode.
class TstOptionPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formsKeepTheirNamesAndTexts();
    void languageListComesFromPoFolder_data();
    void languageListComesFromPoFolder();
    void displayPageShowsConnectionDisplay_data();
    void displayPageShowsConnectionDisplay();
    void clicksAndTypingChangeThePageCopies();
    void colourChoosersKeepOnlyAnAnswer();
    void okWritesOptionsAndLanguage_data();
    void okWritesOptionsAndLanguage();
    void refillingDropsCancelledEdits();

private:
    // The working folder from before init; cleanup returns to it so that the next case and the
    // runner are not left inside a removed folder.
    QString m_startFolder;
    // Recreated for each case and reset only after the current folder has moved back, so the
    // folder is never removed while it is current.
    std::unique_ptr<QTemporaryDir> m_work;
};

void TstOptionPages::init()
{
    m_startFolder = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // The po folder, the options file and the language file are all found relative to the current
    // folder, so switching to the temporary folder keeps cases from seeing each other's files.
    QVERIFY(QDir::setCurrent(m_work->path()));
    QFile::remove(optionsFilePath());
    QFile::remove(languageFilePath());
    // From here on the colour chooser and other modal dialogs are answered by callbacks queued
    // with DialogRunner::expect instead of waiting for input.
    DialogRunner::setTestMode(true);
}

void TstOptionPages::cleanup()
{
    // Undoes init in reverse order: test mode first, then the folder, then removal of the
    // temporary folder.
    DialogRunner::setTestMode(false);
    QDir::setCurrent(m_startFolder);
    m_work.reset();
}

void TstOptionPages::formsKeepTheirNamesAndTexts()
{
    Pages p;
    QCOMPARE(p.general->windowTitle(), QStringLiteral("General"));
    QCOMPARE(p.display->windowTitle(), QStringLiteral("Display"));
    QCOMPARE(p.printing->windowTitle(), QStringLiteral("Printing"));
    QCOMPARE(p.general->TextLabel1->text(),
             QStringLiteral("Language settings go into effect the next time you start corvane."));
    // The misspellings are the translation keys; the English translation
    // shows them corrected.
    QCOMPARE(p.display->groupBox3->title(), QStringLiteral("Connectioins"));
    QCOMPARE(p.display->rbUserProvider->text(), QStringLiteral("Show singal <slot>"));
    QCOMPARE(p.display->bg_transitions->title(), QStringLiteral("Connections/Transitions"));
    QCOMPARE(p.display->lb_start->text(), QStringLiteral("Transition Initial descriptor:"));
    QCOMPARE(p.printing->cb_print_header->text(), QStringLiteral("Print header"));
    // Both boxes of the titled group can be ticked at once.
    p.display->cb_drawbox->click();
    p.display->cb_tooltips->click();
    QVERIFY(p.display->cb_drawbox->isChecked() && p.display->cb_tooltips->isChecked());
    // Tab goes from the draw-box check box to tooltips and then to the initial descriptor field.
    QCOMPARE(nextTabStop(p.display->cb_drawbox), p.display->cb_tooltips);
    QCOMPARE(nextTabStop(p.display->cb_tooltips), p.display->le_start);
}

// Each row gives the files to create in po, the language passed to setLanguage, the expected combo
// items and what getLanguage then returns.
void TstOptionPages::languageListComesFromPoFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("language");

    // A marker row value; when files equals it, the test creates no po folder at all.
    const QStringList none{QStringLiteral("<no po>")};
    QTest::newRow("German and French") << QStringList{"German.qm", "French.qm"} << "German"
                                       << QStringList{"French", "German"} << "German";
    // Only names ending in .qm count, and they are sorted without regard to case: English, French,
    // german. notes.txt and Polish.qm.bak are left out.
    QTest::newRow("order ignores case, other files left out")
        << QStringList{"german.qm", "English.qm", "French.qm", "notes.txt", "Polish.qm.bak"}
        << "English" << QStringList{"English", "French", "german"} << "English";
    // Italian has no .qm file, so the selection falls to the first item, French.
    QTest::newRow("language without translation shows the first")
        << QStringList{"German.qm", "French.qm"} << "Italian" << QStringList{"French", "German"}
        << "French";
    // With no names offered, getLanguage gives English, whether po is empty or missing.
    QTest::newRow("empty po folder") << QStringList{} << "German" << QStringList{} << "English";
    QTest::newRow("no po folder") << none << "German" << QStringList{} << "English";
}

void TstOptionPages::languageListComesFromPoFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, current);
    QFETCH(QStringList, expected);
    QFETCH(QString, language);

    if (files != QStringList{QStringLiteral("<no po>")}) {
        QVERIFY(QDir().mkdir(QStringLiteral("po")));
        for (const QString& name : files) {
            QFile file(QStringLiteral("po/") + name);
            // Opening for writing creates an empty file; only its name matters, and the file
            // closes at the end of the loop body.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // Kept to prove that reading the po folder leaves the current folder unchanged.
    const QString before = QDir::currentPath();
    Pages p;
    // init fills the language combo from the po folder; the second call below checks that it
    // clears the combo before refilling.
    p.general->init();
    p.general->setLanguage(current);
    QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(itemsOf(p.general->cmb_language), expected);
    QCOMPARE(p.general->getLanguage(), language);

    // A second filling does not add the names twice.
    p.general->init();
    QCOMPARE(itemsOf(p.general->cmb_language), expected);
}

// Each row pairs a connectionShow value with the object name of the radio that should be checked;
// an empty name means none.
void TstOptionPages::displayPageShowsConnectionDisplay_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("checked");
    QTest::newRow("signal") << 0 << "rbUser";
    QTest::newRow("slot") << 1 << "rbProvider";
    QTest::newRow("both") << 2 << "rbUserProvider";
    // 7 and -1 match no radio, so all three must end up unchecked.
    QTest::newRow("unknown value") << 7 << "";
    QTest::newRow("negative value") << -1 << "";
}

void TstOptionPages::displayPageShowsConnectionDisplay()
{
    QFETCH(int, value);
    QFETCH(QString, checked);

    Pages p;
    Options options;
    // A page that showed another value before must not keep its radio.
    options.connectionShow = 2;
    // The first init checks rbUserProvider, so for the unknown values the second init must clear
    // it rather than leave it checked.
    p.display->init(&options);
    options.connectionShow = value;
    p.display->init(&options);
    for (QRadioButton* button :
         {p.display->rbUser, p.display->rbProvider, p.display->rbUserProvider})
        QCOMPARE(button->isChecked(), button->objectName() == checked);
    // The page's copy keeps the value as given, even one that no radio shows.
    QCOMPARE(p.display->connectionShow, value);

    // Only a click changes it, and then to the clicked button's value.
    p.dialog.show();
    QTest::mouseClick(p.display->rbProvider, Qt::LeftButton);
    // rbProvider sets 1 and rbUserProvider sets 2, the same mapping as the data rows.
    QCOMPARE(p.display->connectionShow, 1);
    QTest::mouseClick(p.display->rbUserProvider, Qt::LeftButton);
    QCOMPARE(p.display->connectionShow, 2);
}

void TstOptionPages::clicksAndTypingChangeThePageCopies()
{
    Pages p;
    Options options;
    options.tooltips = true;
    options.drawBox = false;
    options.printHeader = true;
    options.initialDescriptor = QStringLiteral("start");
    // fill copies the Options values into the page widgets; the getters on pages then report the
    // widgets' current state.
    p.pages.fill(&options, QString());
    QVERIFY(p.display->cb_tooltips->isChecked());
    QVERIFY(!p.display->cb_drawbox->isChecked());
    QVERIFY(p.printing->cb_print_header->isChecked());
    QCOMPARE(p.display->le_start->text(), QStringLiteral("start"));
    QCOMPARE(p.pages.initialDescriptor(), QStringLiteral("start"));

    p.dialog.show();
    QTest::mouseClick(p.display->cb_tooltips, Qt::LeftButton);
    QTest::mouseClick(p.display->cb_drawbox, Qt::LeftButton);
    QTest::mouseClick(p.printing->cb_print_header, Qt::LeftButton);
    // Clearing first makes the typed text replace "start" instead of being appended to it.
    p.display->le_start->clear();
    QTest::keyClicks(p.display->le_start, QStringLiteral("go on"));
    // Each click flipped its box: tooltips went from on to off, draw box from off to on, and print
    // header from on to off.
    QVERIFY(!p.pages.tooltips());
    QVERIFY(p.pages.drawBox());
    QVERIFY(!p.pages.printHeader());
    QCOMPARE(p.pages.initialDescriptor(), QStringLiteral("go on"));
    // The options themselves wait for OK.
    QVERIFY(options.tooltips);
    QCOMPARE(options.initialDescriptor, QStringLiteral("start"));
}

// gridColor starts invalid. An accepted chooser stores the colour it ends on, and a rejected one
// leaves the earlier answer in place.
void TstOptionPages::colourChoosersKeepOnlyAnAnswer()
{
    Pages p;
    QVERIFY(!p.display->gridColor.isValid());
    DialogRunner::expect([](QDialog* d) {
        // The cast relies on chooseGridColor opening a QColorDialog, the dialog this callback is
        // queued for.
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    p.display->chooseGridColor();
    QCOMPARE(p.display->gridColor, QColor(1, 2, 3));
    DialogRunner::expect([](QDialog* d) { d->reject(); });
    p.display->chooseGridColor();
    QCOMPARE(p.display->gridColor, QColor(1, 2, 3));

    DialogRunner::expect([](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(4, 5, 6));
        d->accept();
    });
    p.display->chooseShadowColor();
    QCOMPARE(p.display->shadowColor, QColor(4, 5, 6));
    // All three queued answers were used, so none is left over for a later case.
    QCOMPARE(DialogRunner::pending(), 0);
}

void TstOptionPages::okWritesOptionsAndLanguage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Empty means: keep the default descriptor.
    QTest::newRow("default descriptor") << QString() << "init_state";
    // Each tab and each blank becomes an underscore in the file: "a\tb  c" is stored as "a_b__c".
    QTest::newRow("tab and double blank") << "a\tb  c"
                                          << "a_b__c";
}

void TstOptionPages::okWritesOptionsAndLanguage()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    // With French and German in po, German, which fill passes, is in the combo and stays selected.
    QVERIFY(QDir().mkdir(QStringLiteral("po")));
    for (const char* name : {"French.qm", "German.qm"}) {
        QFile file(QStringLiteral("po/") + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Pages p;
    Options options;
    // 7 matches no radio, and the check on connectionshow at the end shows that applyDialog keeps
    // it.
    options.connectionShow = 7;
    SerialSettings serial;
    p.pages.fill(&options, QStringLiteral("German"));
    p.dialog.show();
    if (!typed.isEmpty()) {
        // A tab cannot be typed into a line edit (it moves the focus); it
        // arrives pasted.
        p.display->le_start->clear();
        // "a\tb  c" splits into "a" and "b  c". The first part is typed, then a tab is inserted,
        // then the second part is typed.
        for (const QString& part : typed.split(QLatin1Char('\t'))) {
            // No tab goes in before the first part, because the field is still empty then.
            if (!p.display->le_start->text().isEmpty())
                p.display->le_start->insert(QStringLiteral("\t"));
            QTest::keyClicks(p.display->le_start, part);
        }
    }
    // The file then holds drawbox=1, so this click turned on a box that the default Options left
    // off.
    QTest::mouseClick(p.display->cb_drawbox, Qt::LeftButton);

    int menuBarUpdates = 0;
    // applyDialog copies the page values into options and runs the callback, which must be called
    // exactly once.
    options.applyDialog(p.pages, [&menuBarUpdates] { ++menuBarUpdates; });
    QVERIFY(options.save(serial));

    QCOMPARE(menuBarUpdates, 1);
    // An untouched field keeps its text; the file holds it as one word.
    QCOMPARE(options.initialDescriptor, typed.isEmpty() ? QStringLiteral("init state") : stored);
    QCOMPARE(rcValue(QStringLiteral("initial_descriptor")), stored);
    QCOMPARE(rcValue(QStringLiteral("drawbox")), QStringLiteral("1"));
    QCOMPARE(rcValue(QStringLiteral("tooltips")), QStringLiteral("1"));
    QCOMPARE(rcValue(QStringLiteral("print_header")), QStringLiteral("1"));
    // No radio was clicked: the unknown value stays.
    QCOMPARE(rcValue(QStringLiteral("connectionshow")), QStringLiteral("7"));
    // The language file holds the chosen language followed by a newline.
    QCOMPARE(readText(languageFilePath()), QStringLiteral("German\n"));
}

void TstOptionPages::refillingDropsCancelledEdits()
{
    Pages p;
    Options options;
    p.pages.fill(&options, QString());
    p.dialog.show();
    // Tooltips ticked off, then the dialog is cancelled: the window fills
    // the pages again, so the next OK (or the window's close) keeps them on.
    QTest::mouseClick(p.display->cb_tooltips, Qt::LeftButton);
    // Moves the page's connectionShow to 1; the refill must bring it back to the Options value, 0,
    // with rbUser checked.
    QTest::mouseClick(p.display->rbProvider, Qt::LeftButton);
    QVERIFY(!p.pages.tooltips());
    p.pages.fill(&options, QString());
    QVERIFY(p.display->cb_tooltips->isChecked());
    QVERIFY(p.display->rbUser->isChecked());

    // Called with no callback here; the page values are still copied, and the language file is
    // written.
    options.applyDialog(p.pages);
    QVERIFY(options.tooltips);
    QCOMPARE(options.connectionShow, 0);
    // Without a po folder the language written is English.
    QCOMPARE(readText(languageFilePath()), QStringLiteral("English\n"));
}

// QTEST_MAIN supplies main, which builds the application object and runs every test slot of the
// class.
QTEST_MAIN(TstOptionPages)
#include "tst_optionpages.moc"
