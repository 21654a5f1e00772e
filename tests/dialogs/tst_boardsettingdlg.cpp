// The PlatformIO setting string read into the board settings dialog and
// written back from it.
#include "dialogs/boardsettingdlgimpl.h"
#include "dialogs/includesettingdlgimpl.h"
#include "seamanswers.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Creates the picture folder when it is missing and returns the file's path inside it. The folder
// comes from a build-time define.
QString picturePath(const QString& file)
{
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    return QStringLiteral(CORVANE_PICTURES) + QLatin1Char('/') + file;
}

} // namespace

class TstBoardSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    // init and cleanup run around every test, so each test enters the seam fresh and leaves it
    // afterwards.
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void stringComesBack_data();
    void stringComesBack();
    void fieldsTakeNoComma();
    void portsOfferTheirDevicePaths();
    void includeFolderTextComesBackUnchanged();
    void formsHaveTheirNamesAndTexts();
};

void TstBoardSettingDlg::stringComesBack_data()
{
    // Each row gives the stored string, the board and build_flags fields the dialog should show,
    // and the string it should write back.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("buildFlags");
    QTest::addColumn<QString>("written");

    QTest::newRow("two items") << "board=uno,upload_speed=115200"
                               << "uno"
                               << ""
                               << "board=uno,upload_speed=115200";
    // Output follows the fixed key order, not the stored order, so board is written before
    // upload_speed whichever came first.
    QTest::newRow("key order") << "upload_speed=115200,board=uno"
                               << "uno"
                               << ""
                               << "board=uno,upload_speed=115200";
    // A value is all after the item's first "=", so -DX=1 stays whole.
    QTest::newRow("value with =") << "build_flags=-DX=1"
                                  << ""
                                  << "-DX=1"
                                  << "build_flags=-DX=1";
    // Items split at every comma, so "-DB" becomes an item without "=" and is dropped. build_flags
    // keeps only "-DA".
    QTest::newRow("value with ,") << "build_flags=-DA,-DB"
                                  << ""
                                  << "-DA"
                                  << "build_flags=-DA";
    // Keys of other case and unknown keys stay as they are, after the fourteen.
    QTest::newRow("other case and unknown keys") << "Board=x,board=uno,custom_x=1"
                                                 << "uno"
                                                 << ""
                                                 << "board=uno,Board=x,custom_x=1";
    // Empty items at the start, middle and end are skipped.
    QTest::newRow("empty items") << ",board=uno,,build_flags=-O2,"
                                 << "uno"
                                 << "-O2"
                                 << "board=uno,build_flags=-O2";
    // A key with an empty value is not written, so the whole output is empty.
    QTest::newRow("empty value") << "board="
                                 << ""
                                 << ""
                                 << "";
    // A repeated key keeps its last value.
    QTest::newRow("key twice") << "board=a,board=b"
                               << "b"
                               << ""
                               << "board=b";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    // Values are not trimmed: the leading blank stays both in the field and in the output.
    QTest::newRow("leading blank") << "board= uno"
                                   << " uno"
                                   << ""
                                   << "board= uno";
    // An item with no "=" is dropped.
    QTest::newRow("item without =") << "board=uno,junk"
                                    << "uno"
                                    << ""
                                    << "board=uno";
}

void TstBoardSettingDlg::stringComesBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, board);
    QFETCH(QString, buildFlags);
    QFETCH(QString, written);

    // The parser on its own and the dialog round trip must agree on the written text.
    QCOMPARE(BoardSettings::read(stored).text(), written);
    BoardSettingDlgImpl dialog;
    dialog.setSettings(stored);
    QCOMPARE(dialog.le_board->text(), board);
    QCOMPARE(dialog.le_build_flags->text(), buildFlags);
    QCOMPARE(dialog.getSettings(), written);
}

void TstBoardSettingDlg::fieldsTakeNoComma()
{
    BoardSettingDlgImpl dialog;
    dialog.show();
    // Both fields refuse typed commas, so the text arrives without them. A comma in a value would
    // split the stored item when read back.
    QTest::keyClicks(dialog.le_build_flags, QStringLiteral("-DA,-DB"));
    QTest::keyClicks(dialog.cb_upload_protocol->lineEdit(), QStringLiteral("st,link"));
    // Fields are written in key order, so build_flags comes before upload_protocol.
    QCOMPARE(dialog.getSettings(), QStringLiteral("build_flags=-DA-DB,upload_protocol=stlink"));
}

void TstBoardSettingDlg::portsOfferTheirDevicePaths()
{
    BoardSettingDlgImpl none;
    // Without a port lister, the port box has no items but still takes typed text.
    QCOMPARE(none.cb_upload_port->count(), 0);
    QTest::keyClicks(none.cb_upload_port->lineEdit(), QStringLiteral("/dev/ttyX"));
    QCOMPARE(none.getSettings(), QStringLiteral("upload_port=/dev/ttyX"));

    // The lister returns pairs of a name and a device path, and the box shows the path, which is
    // the second of each pair.
    const BoardSettingDlgImpl::PortLister ports = [] {
        return QList<QPair<QString, QString>>{{"ttyUSB0", "/dev/ttyUSB0"}, {"pts/3", "/dev/pts/3"}};
    };
    // The lister is the fifth constructor argument, and the other arguments are left at plain
    // values.
    BoardSettingDlgImpl dialog(nullptr, nullptr, false, {}, ports);
    QCOMPARE(dialog.cb_upload_port->count(), 2);
    QCOMPARE(dialog.cb_upload_port->itemText(0), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(dialog.cb_upload_port->itemText(1), QStringLiteral("/dev/pts/3"));
    // The field shows nothing until a port is picked or typed.
    QCOMPARE(dialog.cb_upload_port->currentText(), QString());
    // An empty port field writes nothing, so the whole string is empty.
    QCOMPARE(dialog.getSettings(), QString());
    dialog.cb_upload_port->setCurrentIndex(1);
    QCOMPARE(dialog.getSettings(), QStringLiteral("upload_port=/dev/pts/3"));
}

void TstBoardSettingDlg::includeFolderTextComesBackUnchanged()
{
    IncludeSettingDlgImpl dialog;
    QCOMPARE(dialog.getText(), QString());
    // Trailing blanks, tabs and empty lines must survive, so the editor text is kept exactly as
    // set.
    const QString text = QStringLiteral("/opt/a  \n\n  ../inc\t\n");
    dialog.setText(text);
    QCOMPARE(dialog.getText(), text);
    // An empty text leaves the editor as it was.
    dialog.setText(QString());
    QCOMPARE(dialog.getText(), text);
}

void TstBoardSettingDlg::formsHaveTheirNamesAndTexts()
{
    BoardSettingDlgImpl board;
    QCOMPARE(board.windowTitle(), QStringLiteral("Configure"));
    QCOMPARE(board.size(), QSize(487, 470));
    QVERIFY(!(board.windowFlags() & Qt::WindowContextHelpButtonHint));
    const QList<QWidget*> fields = board.fields();
    // There is one field per known key, in the same order as the keys.
    QCOMPARE(fields.size(), BoardSettings::keys().size());
    for (int row = 0; row < fields.size(); ++row) {
        const QString key = BoardSettings::keys().at(row);
        QCOMPARE(board.labels.at(row)->text(), key);
        // A combo-box field is named "cb_" followed by its key, and any other field "le_" followed
        // by its key. Each field sits in column 1 of its grid row.
        const QString prefix = qobject_cast<QComboBox*>(fields.at(row)) ? "cb_" : "le_";
        QCOMPARE(fields.at(row)->objectName(), prefix + key);
        QCOMPARE(board.gridLayout->itemAtPosition(row, 1)->widget(), fields.at(row));
    }
    board.setSettings("board=uno,upload_port=/dev/ttyACM0,build_flags=-DX=1");
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // Saves a picture of the filled-in form. The test fails if the file cannot be written.
    QVERIFY(board.grab().save(picturePath("boardsettings.png")));

    IncludeSettingDlgImpl include;
    QCOMPARE(include.windowTitle(), QStringLiteral("Configure"));
    QCOMPARE(include.size(), QSize(487, 470));
    QCOMPARE(include.label->text(), QStringLiteral("Folder"));
    // The text editor sits in row 1, column 1 of the grid, under the Folder label.
    QCOMPARE(include.gridLayout->itemAtPosition(1, 1)->widget(), include.textEditor);
    include.setText("/opt/st/include\n../common");
    include.show();
    QVERIFY(QTest::qWaitForWindowExposed(&include));
    QVERIFY(include.grab().save(picturePath("includefolders.png")));
}

QTEST_MAIN(TstBoardSettingDlg)
#include "tst_boardsettingdlg.moc"
