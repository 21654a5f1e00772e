/*
 * Checks that the English translation, loaded and installed once before any row runs, turns each
 * misspelled source text into its corrected form within the context it belongs to. initTestCase
 * loads and installs the translator, the data function lists context, key and expected text, and
 * the test function looks each key up through QCoreApplication::translate. Rows whose expected
 * text equals the key check that wording the program keeps comes through untouched.
 */
#include <QTranslator>
#include <QtTest>

// The program's texts keep their spelling as translation keys; the English
// translation mends the misspellings a user would take for a defect.
class TstTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void englishMendsTheMisspellings_data();
    void englishMendsTheMisspellings();

private:
    // Held as a member so it outlives every row; installTranslator does not take ownership, so the
    // translator must stay alive while installed.
    QTranslator m_english;
};

void TstTranslation::initTestCase()
{
    // A false return fails initTestCase, and QtTest then runs no row against untranslated text.
    QVERIFY(m_english.load(QStringLiteral("English"), QStringLiteral(CORVANE_QM_DIR)));
    // Without this, translate finds no entry and every lookup returns the key unchanged.
    QVERIFY(QCoreApplication::installTranslator(&m_english));
}

void TstTranslation::englishMendsTheMisspellings_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    // The context must match the one the text is translated in: the same key under another context
    // is a separate entry, as the DrawArea and QObject rows for the duplicate connection show.
    QTest::newRow("view") << "MainWindow"
                          << "Connection Veiw"
                          << "Connection View";
    QTest::newRow("straighten connection") << "MainWindow"
                                           << "Strengten connection"
                                           << "Straighten connection";
    QTest::newRow("straighten transition") << "MainWindow"
                                           << "Strengten transition"
                                           << "Straighten transition";
    QTest::newRow("edit connection") << "MainWindow"
                                     << "&Edit Connectoin..."
                                     << "&Edit Connection...";
    QTest::newRow("edit tool tip") << "MainWindow"
                                   << "edict connection between signal and slot."
                                   << "edit connection between signal and slot.";
    QTest::newRow("continue") << "MainWindow"
                              << "Start/Contiue"
                              << "Start/Continue";
    QTest::newRow("option page group") << "OptDisplayDlg"
                                       << "Connectioins"
                                       << "Connections";
    QTest::newRow("option page radio") << "OptDisplayDlg"
                                       << "Show singal <slot>"
                                       << "Show signal <slot>";
    QTest::newRow("main source mark") << "MainSourceRewrite"
                                      << "Error %1: Not find \"USER CODE BEGIN Inluces\"."
                                      << "Error %1: Not find \"USER CODE BEGIN Includes\".";
    QTest::newRow("duplicate connection") << "DrawArea"
                                          << "The task already have this connectioin."
                                          << "The task already have this connection.";
    QTest::newRow("no signal") << "DrawArea"
                               << "The task don not have the signal."
                               << "The task do not have the signal.";
    QTest::newRow("no slot") << "DrawArea"
                             << "The task don not have the slot."
                             << "The task do not have the slot.";
    QTest::newRow("connection taken") << "QObject"
                                      << "The task already have this connectioin."
                                      << "The task already have this connection.";
    QTest::newRow("state limit") << "StateManager"
                                 << "add state fail, suport at most 256 states."
                                 << "add state fail, support at most 256 states.";
    QTest::newRow("signal dialog") << "UserProperties"
                                   << "Singal"
                                   << "Signal";
    QTest::newRow("rename event") << "EventPropertiesDlgImpl"
                                  << "rename  Event"
                                  << "Rename Event";
    QTest::newRow("unknown trace data, serial") << "SerialTraceLink"
                                                << "unkown data"
                                                << "unknown data";
    // The trailing newline is part of the key, so this is a separate entry from the serial row's
    // text without it.
    QTest::newRow("unknown trace data, debug") << "Simulator"
                                               << "unkown data\n"
                                               << "unknown data\n";
    // Odd grammar and case are the program's own and stay.
    QTest::newRow("zoom out") << "MainWindow"
                              << "Zoom out"
                              << "Zoom out";
    // Key and expected text are equal here, so the row passes whether the translation keeps the
    // text as it is or has no entry and translate falls back to the key.
    QTest::newRow("close tip") << "MainWindow"
                               << "close the corvane project."
                               << "close the corvane project.";
}

void TstTranslation::englishMendsTheMisspellings()
{
    QFETCH(QString, context);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    // translate takes the source text as UTF-8 bytes; this array holds them for the call.
    const QByteArray source = key.toUtf8();
    // With no matching entry translate returns the key itself, so a missing correction fails with
    // the misspelled text as the actual value.
    QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.constData()),
             shown);
}

// Only a QCoreApplication is needed, since the test creates no widget and uses just the
// translator.
QTEST_GUILESS_MAIN(TstTranslation)
#include "tst_translation.moc"
