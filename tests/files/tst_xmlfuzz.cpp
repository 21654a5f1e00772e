// A bounded fuzz smoke for the project reader: thousands of mutated fixture
// documents, read as whole projects and imported into an open project. None
// may crash or hang; whatever the reader accepts must save, and the saved
// text must read back and save to the very same bytes.

#include "files/projectreader.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"

#include "tst_projectxmlfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

const QByteArrayList tokens{
    "<state code=\"1\" xpos=\"5\" ypos=\"5\" radius=\"40\">s</state>",
    "<transition><from>0</from><to>0</to><inputs>e</inputs></transition>",
    "<transition straight=\"1\"><to>1</to></transition>",
    "<itransition xpos=\"1\" ypos=\"1\" endx=\"2\" endy=\"2\"/>",
    "<zarn>",
    "</zarn>",
    "<zarntask name=\"f\">",
    "</zarntask>",
    "<inputnames>a,,b,c[3..0]</inputnames>",
    "<outputnames>q[1023..0]</outputnames>",
    "<outputnames_moore>m[3..1],x</outputnames_moore>",
    "<provider funName=\"p\" parametername=\",,\"/>",
    "<block block=\"&amp;&#10;\"/>",
    " numin=\"32\"",
    " numout=\"1024\"",
    " code=\"65535\"",
    " initialstate=\"1\"",
    " xpos=\"1e9\"",
    " xpos=\"nan\"",
    " radius=\"-7\"",
    " straight=\"0.5\"",
    " statefontweight=\"99\"",
    " statefontsize=\"-3\"",
    "&#x1F600;",
    "&lt;",
    "<!-- c -->",
    "<![CDATA[x]]>",
    "\xC3\xA4",
    "\xFF",
};

const QByteArrayList numbers{"0",   "1",     "-1",     "65535", "65536",     "2147483648",
                             "1e9", "-1e10", "1e-300", "nan",   "0x10",      "",
                             "32",  "33",    "1024",   "1025",  "4294967295"};

// Mostly mutations that keep the text well-formed, so that most documents
// get past the parser and reach the reader; a few that break it.
QByteArray mutate(QByteArray text, QRandomGenerator& random)
{
    const int steps = 1 + random.bounded(4);
    for (int step = 0; step < steps && !text.isEmpty(); ++step) {
        const int at = random.bounded(int(text.size()));
        const int kind = random.bounded(100);
        if (kind < 35) { // replace a number or value
            const int quote = int(text.indexOf("=\"", at));
            if (quote >= 0) {
                const int end = int(text.indexOf('"', quote + 2));
                if (end > quote) {
                    text.replace(quote + 2, end - quote - 2,
                                 numbers.at(random.bounded(int(numbers.size()))));
                }
            }
        } else if (kind < 75) { // insert a token where it fits
            const QByteArray& token = tokens.at(random.bounded(int(tokens.size())));
            int where = int(text.indexOf('>', at));
            if (token.startsWith(' ')) {
                const int open = int(text.indexOf('<', at));
                where = open < 0 ? -1 : int(text.indexOf(' ', open));
                const int close = open < 0 ? -1 : int(text.indexOf('>', open));
                if (close >= 0 && (where < 0 || where > close)) {
                    where = close;
                }
            } else if (where >= 0) {
                ++where;
            }
            if (where >= 0) {
                text.insert(where, token);
            }
        } else if (kind < 85) { // flip a byte
            text[at] = char(random.bounded(256));
        } else if (kind < 90) { // drop a range
            text.remove(at, random.bounded(1, 64));
        } else if (kind < 96) { // repeat a range
            text.insert(at, text.mid(at, random.bounded(1, 256)));
        } else { // cut the end off
            text.truncate(at);
        }
    }
    return text;
}

} // namespace

class TestXmlFuzz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mutatedDocumentsNeverCrashAndSaveStably();
};

void TestXmlFuzz::initTestCase()
{
    // The reader's debug lines would drown the log.
    QLoggingCategory::setFilterRules(
        QStringLiteral("corvane.*.debug=false\ncorvane.*.warning=false"));
}

void TestXmlFuzz::mutatedDocumentsNeverCrashAndSaveStably()
{
    QByteArrayList seeds;
    const QDir data(fixture::dataPath(QString()));
    for (const QString& name : data.entryList(QDir::Files, QDir::Name)) {
        seeds.append(fixture::readData(name));
    }
    std::unique_ptr<Project> built(fixture::buildProject());
    seeds.append(ProjectWriter::projectFileText(built.get()));
    for (GState* s : built->zarnMachine->states) {
        s->selected = true;
    }
    seeds.append(ProjectWriter::copyText(built.get()));
    QVERIFY(seeds.size() >= 8);

    const QByteArray baseText = fixture::readData(QStringLiteral("import_base.zarn"));
    // A fixed seed keeps the run repeatable; CORVANE_FUZZ_SEED explores others.
    bool seeded = false;
    const uint seed = qEnvironmentVariable("CORVANE_FUZZ_SEED").toUInt(&seeded);
    QRandomGenerator random(seeded ? seed : 0xC0FFEEu);
    QElapsedTimer clock;
    clock.start();
    const int iterations = 5000;
    const qint64 budgetMs = 60000;
    int done = 0;
    int accepted = 0;
    std::unique_ptr<Project> base;
    for (; done < iterations && clock.elapsed() < budgetMs; ++done) {
        if (done % 100 == 0) {
            base = std::make_unique<Project>(nullptr);
            ProjectReader reader;
            QVERIFY(reader.readProjectText(base.get(), baseText, true));
        }
        const QByteArray text = mutate(seeds.at(random.bounded(int(seeds.size()))), random);
        const QDomDocument document = ProjectXml::parse(text);

        ProjectReader reader;
        reader.readProjectDocument(base.get(), document, false);

        Project whole(nullptr);
        if (reader.readProjectDocument(&whole, document, true) != &whole) {
            continue;
        }
        ++accepted;
        // What was accepted saves and opens again. From then on the file is
        // stable: a reloaded project saves to the same bytes. (The first save
        // may differ from the second in the last digit of a derived point,
        // when the document held reals of 17 digits: the saved form keeps 16.)
        const QByteArray first = ProjectWriter::projectFileText(&whole);
        Project again(nullptr);
        QVERIFY2(reader.readProjectText(&again, first, true) == &again,
                 qPrintable(QStringLiteral("iteration %1: %2").arg(done).arg(reader.lastError())));
        again.type = whole.type;
        const QByteArray second = ProjectWriter::projectFileText(&again);
        Project third(nullptr);
        QVERIFY(reader.readProjectText(&third, second, true) == &third);
        third.type = whole.type;
        const QByteArray thirdText = ProjectWriter::projectFileText(&third);
        if (thirdText != second) {
            qWarning().noquote() << "iteration" << done << "input:\n" << text;
        }
        QCOMPARE(thirdText, second);
    }
    // The imports went into one project; it must still save and read back.
    Project check(nullptr);
    ProjectReader reader;
    QVERIFY(reader.readProjectText(&check, ProjectWriter::projectFileText(base.get()), true));
    qInfo() << done << "documents," << accepted << "accepted whole," << clock.elapsed() << "ms";
    QVERIFY(done >= 500);
    QVERIFY(accepted > done / 10);
}

QTEST_MAIN(TestXmlFuzz)
#include "tst_xmlfuzz.moc"
