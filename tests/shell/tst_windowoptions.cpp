// The window's options dialog, About boxes and manual command, driven as a
// user would through the dialog seam.

#include "answeringmessages.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/optdisplaydlgimpl.h"
#include "dialogs/optgeneraldlgimpl.h"
#include "dialogs/optprintingdlgimpl.h"
#include "files/folders.h"
#include "files/options.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "optionsfile.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Clicks the given button of the first QDialogButtonBox in the dialog; a failed QVERIFY here
// returns only from this helper, though the failure is still recorded.
void press(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

} // namespace

// Each test runs in a fresh temporary current folder with no options or language file and a
// control started in German.
class TstWindowOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogHoldsThePages();
    void okStoresTheOptions();
    void cancelDiscardsTheEdits();
    void optionsAreOneSetForAllWindows();
    void keyClosesTheDialogOnEveryPage_data();
    void keyClosesTheDialogOnEveryPage();
    void pagesShowAllTheirTexts();
    void aboutBoxes();
    void manualWithoutCollectionSaysSo();

private:
    std::unique_ptr<QTemporaryDir> m_work;
    // init moves the process into the temporary folder; this holds the folder to go back to in
    // cleanup.
    QString m_startFolder;
    // Installed as the message handler, so warnings land in its lists instead of boxes; the manual
    // test reads its warnings.
    AnsweringMessages m_messages;
    std::unique_ptr<MainControl> m_control;
};

void TstWindowOptions::init()
{
    m_startFolder = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_work->path()));
    QVERIFY(QDir().mkdir(QStringLiteral("po")));
    // Three empty .qm files under po are the languages the tests choose from: German at start,
    // French and English as edits.
    for (const char* name : {"German.qm", "English.qm", "French.qm"}) {
        QFile file(QStringLiteral("po/") + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Tests assert that these files are absent after a Cancel or Escape, so none may be left from
    // an earlier test.
    QFile::remove(optionsFilePath());
    QFile::remove(languageFilePath());
    m_messages = AnsweringMessages();
    setMessageHandler(&m_messages);
    DialogRunner::setTestMode(true);
    m_control = std::make_unique<MainControl>(QStringLiteral("German"), shellTestServices());
}

void TstWindowOptions::cleanup()
{
    // The control goes first, while test mode and the handler still stand; the current folder is
    // moved back before the temporary folder it points into is removed.
    m_control.reset();
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
    QDir::setCurrent(m_startFolder);
    m_work.reset();
}

void TstWindowOptions::dialogHoldsThePages()
{
    std::unique_ptr<MainWindow> window(m_control->newWindow());
    QCOMPARE(window->optionsTabs()->count(), 3);
    QCOMPARE(window->optionsTabs()->widget(0), window->generalPage());
    QCOMPARE(window->optionsTabs()->widget(1), window->displayPage());
    QCOMPARE(window->optionsTabs()->widget(2), window->printingPage());
    QCOMPARE(window->optionsTabs()->tabText(0), QStringLiteral("&General"));
    QCOMPARE(window->optionsTabs()->tabText(1), QStringLiteral("&Display"));
    QCOMPARE(window->optionsTabs()->tabText(2), QStringLiteral("&Printing"));
    // The language the program started in, among those in po.
    QCOMPARE(window->generalPage()->getLanguage(), QStringLiteral("German"));
    // Print header and tooltips start checked, and the later tests rely on toggling them from
    // checked to unchecked.
    QVERIFY(window->printingPage()->cb_print_header->isChecked());
    QVERIFY(window->displayPage()->cb_tooltips->isChecked());
}

void TstWindowOptions::okStoresTheOptions()
{
    std::unique_ptr<MainWindow> window(m_control->newWindow());
    // Checked afterwards: accepting the options must leave the current folder where it was.
    const QString startFolder = QDir::currentPath();
    DialogRunner::expect([&](QDialog* d) {
        QCOMPARE(d, window->optionsDialog());
        QCOMPARE(d->windowTitle(), QStringLiteral("Corvane Options"));
        // One edit on each of the three pages before OK, so all three stores are exercised
        // together.
        window->generalPage()->cmb_language->setCurrentText(QStringLiteral("French"));
        QTest::mouseClick(window->displayPage()->cb_drawbox, Qt::LeftButton);
        QTest::mouseClick(window->printingPage()->cb_print_header, Qt::LeftButton);
        press(d, QDialogButtonBox::Ok);
    });
    window->actions()->optionsEntry->trigger();

    QVERIFY(window->options().drawBox);
    QVERIFY(!window->options().printHeader);
    // The untouched descriptor keeps its text (the diagram does not change).
    QCOMPARE(window->options().initialDescriptor, QStringLiteral("init state"));
    // The stored descriptor has an underscore where the shown text has a space: init state is
    // written as init_state; booleans are written as 1 and 0.
    QCOMPARE(rcValue(QStringLiteral("initial_descriptor")), QStringLiteral("init_state"));
    QCOMPARE(rcValue(QStringLiteral("drawbox")), QStringLiteral("1"));
    QCOMPARE(rcValue(QStringLiteral("print_header")), QStringLiteral("0"));
    // The language file holds the chosen name followed by one newline.
    QCOMPARE(readText(languageFilePath()), QStringLiteral("French\n"));
    QCOMPARE(QDir::currentPath(), startFolder);

    // The next opening shows what was accepted.
    DialogRunner::expect([&](QDialog* d) {
        QCOMPARE(window->generalPage()->getLanguage(), QStringLiteral("French"));
        QVERIFY(window->displayPage()->cb_drawbox->isChecked());
        QVERIFY(!window->printingPage()->cb_print_header->isChecked());
        press(d, QDialogButtonBox::Cancel);
    });
    // Opened through editOptions rather than the menu entry; pending being zero afterwards proves
    // the queued handler was used.
    window->editOptions();
    QCOMPARE(DialogRunner::pending(), 0);
}

void TstWindowOptions::cancelDiscardsTheEdits()
{
    // A raw pointer, deleted explicitly below, so the test controls when the window's close
    // happens and can check what it writes.
    auto* window = m_control->newWindow();
    DialogRunner::expect([&](QDialog* d) {
        QTest::mouseClick(window->displayPage()->cb_tooltips, Qt::LeftButton);
        window->displayPage()->le_start->setText(QStringLiteral("begin here"));
        window->generalPage()->cmb_language->setCurrentText(QStringLiteral("English"));
        press(d, QDialogButtonBox::Cancel);
    });
    window->editOptions();
    // Cancel leaves tooltips on and writes no options file, even though two pages were edited.
    QVERIFY(window->options().tooltips);
    QVERIFY(!QFile::exists(optionsFilePath()));

    // The next opening shows the stored options.
    bool shown = false;
    DialogRunner::expect([&](QDialog* d) {
        shown = window->displayPage()->cb_tooltips->isChecked() &&
                window->displayPage()->le_start->text() == QStringLiteral("init state") &&
                window->generalPage()->getLanguage() == QStringLiteral("German");
        press(d, QDialogButtonBox::Cancel);
    });
    window->editOptions();
    QVERIFY(shown);

    // A window whose options nobody changed writes none when it closes.
    QVERIFY(window->close());
    delete window;
    QVERIFY(!QFile::exists(optionsFilePath()));
    QVERIFY(!QFile::exists(languageFilePath()));
}

void TstWindowOptions::optionsAreOneSetForAllWindows()
{
    MainWindow* first = m_control->newWindow();
    // Both windows come from one control, so they share its option set.
    MainWindow* second = m_control->newWindow();
    DialogRunner::expect([&](QDialog* d) {
        QCOMPARE(d, first->optionsDialog());
        first->generalPage()->cmb_language->setCurrentText(QStringLiteral("French"));
        QTest::mouseClick(first->displayPage()->cb_drawbox, Qt::LeftButton);
        QTest::mouseClick(first->printingPage()->cb_print_header, Qt::LeftButton);
        press(d, QDialogButtonBox::Ok);
    });
    first->actions()->optionsEntry->trigger();
    // Zero pending handlers confirms the first window's dialog really ran and was answered.
    QCOMPARE(DialogRunner::pending(), 0);

    // The other window works with the new values at once, and its dialog
    // offers them.
    QVERIFY(second->options().drawBox);
    QVERIFY(!second->options().printHeader);
    DialogRunner::expect([&](QDialog* d) {
        QCOMPARE(d, second->optionsDialog());
        QCOMPARE(second->generalPage()->getLanguage(), QStringLiteral("French"));
        QVERIFY(second->displayPage()->cb_drawbox->isChecked());
        QVERIFY(!second->printingPage()->cb_print_header->isChecked());
        press(d, QDialogButtonBox::Cancel);
    });
    second->actions()->optionsEntry->trigger();
    QCOMPARE(DialogRunner::pending(), 0);

    // Quitting the first window, then the second, keeps what the user set.
    for (MainWindow* window : {first, second}) {
        QVERIFY(window->close());
        // Processes pending deferred deletions, so whatever the close scheduled for deletion is
        // destroyed before the next window closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(rcValue(QStringLiteral("drawbox")), QStringLiteral("1"));
    QCOMPARE(rcValue(QStringLiteral("print_header")), QStringLiteral("0"));
    QCOMPARE(readText(languageFilePath()), QStringLiteral("French\n"));

    // So does the next start.
    m_control = std::make_unique<MainControl>(Options::readLanguage(), shellTestServices());
    std::unique_ptr<MainWindow> restarted(m_control->newWindow());
    QVERIFY(restarted->options().drawBox);
    QVERIFY(!restarted->options().printHeader);
    QCOMPARE(restarted->generalPage()->getLanguage(), QStringLiteral("French"));
}

namespace {

// A user's edit on one page of the options dialog, made with the keyboard
// focus in the edited field; the field is returned.
QWidget* editPage(MainWindow& window, int page)
{
    // The page is made current first, so the edit and the later key go to a visible page.
    window.optionsTabs()->setCurrentIndex(page);
    QWidget* field = nullptr;
    switch (page) {
    case 0:
        field = window.generalPage()->cmb_language;
        window.generalPage()->cmb_language->setCurrentText(QStringLiteral("French"));
        break;
    case 1:
        field = window.displayPage()->le_start;
        // Selecting all first makes the typed text replace the old descriptor instead of adding to
        // it.
        window.displayPage()->le_start->selectAll();
        QTest::keyClicks(field, QStringLiteral("begin here"));
        break;
    default:
        field = window.printingPage()->cb_print_header;
        // Space toggles the print header checkbox from checked to unchecked.
        QTest::keyClick(field, Qt::Key_Space);
        break;
    }
    // Focus ends in the edited field, where the caller sends its Return or Escape.
    field->setFocus();
    return field;
}

} // namespace

void TstWindowOptions::keyClosesTheDialogOnEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("accept");
    const char* const pages[] = {"General", "Display", "Printing"};
    // Six rows in all: Escape and Enter on each page, with accept true only for Enter.
    for (int page = 0; page < 3; ++page) {
        QTest::addRow("Esc on %s", pages[page]) << page << false;
        QTest::addRow("Enter on %s", pages[page]) << page << true;
    }
}

void TstWindowOptions::keyClosesTheDialogOnEveryPage()
{
    QFETCH(int, page);
    QFETCH(bool, accept);
    std::unique_ptr<MainWindow> window(m_control->newWindow());
    bool closed = false;
    DialogRunner::expect([&](QDialog* d) {
        QTest::keyClick(editPage(*window, page), accept ? Qt::Key_Return : Qt::Key_Escape);
        // If the key left the dialog open, Cancel closes it so the trigger can return, and closed
        // stays false to fail the check below.
        closed = !d->isVisible();
        if (!closed)
            press(d, QDialogButtonBox::Cancel);
    });
    window->actions()->optionsEntry->trigger();
    QVERIFY(closed);

    if (accept) {
        // Only the page edited changes its value: Enter on page 0 stores French with print_header
        // 1, on page 2 German with print_header 0, and on page 1 also the descriptor as
        // begin_here.
        QCOMPARE(readText(languageFilePath()),
                 page == 0 ? QStringLiteral("French\n") : QStringLiteral("German\n"));
        if (page == 1)
            QCOMPARE(rcValue(QStringLiteral("initial_descriptor")), QStringLiteral("begin_here"));
        QCOMPARE(rcValue(QStringLiteral("print_header")),
                 page == 2 ? QStringLiteral("0") : QStringLiteral("1"));
        return;
    }
    // Escape on any page must store nothing and leave the live options at their defaults.
    QVERIFY(!QFile::exists(optionsFilePath()));
    QVERIFY(!QFile::exists(languageFilePath()));
    QCOMPARE(window->options().initialDescriptor, QStringLiteral("init state"));
    QVERIFY(window->options().printHeader);
    QVERIFY(!window->options().drawBox);

    // The page is whole at the next opening, and OK there changes nothing.
    DialogRunner::expect([&](QDialog* d) {
        window->optionsTabs()->setCurrentIndex(page);
        QVERIFY(window->optionsTabs()->currentWidget()->isVisible());
        QCOMPARE(window->displayPage()->le_start->text(), QStringLiteral("init state"));
        QVERIFY(window->printingPage()->cb_print_header->isChecked());
        QCOMPARE(window->generalPage()->getLanguage(), QStringLiteral("German"));
        // OK on the reopened dialog writes the language file, which must hold the starting German,
        // not the escaped edit.
        press(d, QDialogButtonBox::Ok);
    });
    window->actions()->optionsEntry->trigger();
    QCOMPARE(DialogRunner::pending(), 0);
    QCOMPARE(window->options().initialDescriptor, QStringLiteral("init state"));
    QVERIFY(window->options().printHeader);
    QCOMPARE(readText(languageFilePath()), QStringLiteral("German\n"));
}

void TstWindowOptions::pagesShowAllTheirTexts()
{
    std::unique_ptr<MainWindow> window(m_control->newWindow());
    // Texts of the labels that are clipped by their page or too short for their wrapped text.
    QStringList cut;
    DialogRunner::expect([&](QDialog* d) {
        // The dialog is shown and exposed first, since the label geometry checked below needs
        // laid-out widgets on screen.
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        for (int i = 0; i < window->optionsTabs()->count(); ++i) {
            window->optionsTabs()->setCurrentIndex(i);
            QWidget* page = window->optionsTabs()->widget(i);
            QVERIFY(QTest::qWaitForWindowExposed(page));
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                // The label's rectangle moved into page coordinates, so it can be compared with
                // the page's own rectangle.
                const QRect inPage(label->mapTo(page, QPoint(0, 0)), label->size());
                // A wrapping label 200 wide whose text needs a heightForWidth of 48 fails when it
                // is only 32 high, even if it lies inside the page.
                const bool fits = page->rect().contains(inPage) &&
                                  (!label->wordWrap() ||
                                   label->height() >= label->heightForWidth(label->width()));
                if (!fits)
                    cut << label->text();
            }
        }
        press(d, QDialogButtonBox::Cancel);
    });
    window->editOptions();
    // Comparing with an empty list prints the cut texts on failure.
    QCOMPARE(cut, QStringList());
}

void TstWindowOptions::aboutBoxes()
{
    std::unique_ptr<MainWindow> window(m_control->newWindow());
    QString text;
    QString title;
    DialogRunner::expect([&](QDialog* d) {
        title = d->windowTitle();
        text = static_cast<QMessageBox*>(d)->text();
        // The box must be parented to the window whose entry opened it.
        QCOMPARE(d->parentWidget(), window.get());
        d->accept();
    });
    window->actions()->aboutEntry->trigger();
    QCOMPARE(title, QStringLiteral("About corvane"));
    QCOMPARE(text, QStringLiteral("corvane - A graphical tool for designing and simulating "
                                  "embedded system\n\nVersion 1.4.0\n"));

    // The toolkit's own box runs its own loop; it is closed from inside it.
    QString qtTitle;
    // A zero-delay timer fires inside the box's own event loop; if no modal widget is there,
    // qtTitle stays empty and the compare below fails.
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        qtTitle = box->windowTitle();
        box->close();
    });
    window->helpAboutQt();
    QCOMPARE(qtTitle, QStringLiteral("corvane"));
}

void TstWindowOptions::manualWithoutCollectionSaysSo()
{
    std::unique_ptr<MainWindow> window(m_control->newWindow());
    // No help collection exists in the temporary current folder, so the only warning must name its
    // full path there.
    window->actions()->manualEntry->trigger();
    QCOMPARE(m_messages.warnings,
             QStringList(QStringLiteral("The manual %1 is missing.")
                             .arg(QDir::currentPath() + QStringLiteral("/help/corvane.qhc"))));
}

QTEST_MAIN(TstWindowOptions)
#include "tst_windowoptions.moc"
