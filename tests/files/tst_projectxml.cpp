// The project vocabulary's value forms and the writer's documents: what goes
// into project, task and driver files and into the clipboard and drag
// payloads.

#include "files/domserializer.h"
#include "files/mimemachine.h"
#include "files/projectelements.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"
#include "files/xmltextwriter.h"

#include "tst_projectxmlfixture.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Walks a slash-separated path of tag names down from the root, taking the first child with each
// tag in turn, so "zarntask" gives the first task under the root. A missing step leaves a null
// element, and the later firstChildElement calls on it stay null, so a wrong path gives a null
// result rather than an error.
QDomElement firstElement(const QDomDocument& document, const QString& path)
{
    QDomElement element = document.documentElement();
    for (const QString& tag : path.split(QLatin1Char('/'))) {
        element = element.firstChildElement(tag);
    }
    return element;
}

// Collects only direct children with the given tag, in document order, by filtering both the
// first-child and next-sibling steps by that tag. Grandchildren are not included, so the counts
// taken in the tests are per level.
QList<QDomElement> elements(const QDomElement& parent, const QString& tag)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag)) {
        list.append(e);
    }
    return list;
}

// Returns the attribute names in one written start tag in the order they appear. The pattern needs
// a space, a name made only of letters and underscores, and then =", so only double-quoted values
// are seen.
QStringList attributeNamesInLine(const QByteArray& line)
{
    QStringList names;
    // Static, so the pattern is compiled once and reused by every call from the order test.
    static const QRegularExpression re(QStringLiteral(" ([A-Za-z_]+)=\""));
    auto it = re.globalMatch(QString::fromUtf8(line));
    while (it.hasNext()) {
        names.append(it.next().captured(1));
    }
    return names;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without that suffix, which QFETCH then reads row by row.
class TestProjectXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWrittenAttributeIsRead();
    void realForm_data();
    void realForm();
    void realFormReadsBackToItself();
    void fontWeightMapsBothWays_data();
    void fontWeightMapsBothWays();
    void failedParseHandsOnNoPartialTree_data();
    void failedParseHandsOnNoPartialTree();
    void documentShapeLimits_data();
    void documentShapeLimits();
    void expandedNameCountWithoutExpanding_data();
    void expandedNameCountWithoutExpanding();

    void textWriterLayoutAndEscapes();
    void textWriterDropsWhatXmlCannotHold();
    void fileStreamedToDeviceIsTheText();
    void minimalProjectMatchesGoldenFile();
    void savingTwiceGivesSameBytes();
    void attributesComeInVocabularyOrder();
    void domSerializerGivesWriterBytes();

    void saveRenumbersModelCodes();
    void copyAndDragLeaveModelCodes();
    void eventNamesWrittenUncompressed();
    void taskFileLacksBoardAndFramework();
    void selectionCopyKeepsOnlySelectedEnds();
    void dragPayloadFiltersInsideTasks();
    void projectWithoutCurrentMachineGivesBareRoot();
    void colourAndItalicForms();
    void unpairedTasksDoNotIndexPastNodes();
    void taskDocuments();

    void mimeMachineAnswersOnlyItsType();
    void payloadCarriesUtf8();
};

// The rows fit 16 significant digits with trailing zeros and a lone point dropped. Exponent form
// is used when the decimal exponent is below -4, or is 16 or more.
void TestProjectXml::realForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without its sign, so 0.0 and -0.0 give the same bytes.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // In doubles 0.1 + 0.2 is 0.30000000000000004. Rounded to 16 digits that is
    // 0.3000000000000000, and dropping the trailing zeros leaves "0.3", so the seventeenth digit
    // is not written.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
    // 1e-7 has exponent -7, below -4, so it takes exponent form with at least two exponent digits.
    QTest::newRow("small") << 1e-7 << "1e-07";
    QTest::newRow("mixed") << 123456.789 << "123456.789";
    QTest::newRow("negative") << -2.25 << "-2.25";
    QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
    QTest::newRow("ten thousandth") << 0.0001 << "0.0001";
    // 0.0001 has exponent -4 and stays plain, while 0.00001 at -5 switches to "1e-05".
    QTest::newRow("hundred thousandth") << 0.00001 << "1e-05";
    QTest::newRow("sixteen digits") << 1234567890123456.0 << "1234567890123456";
    // 1e16 would need 17 digits before the point, more than the 16 kept, so it switches to
    // "1e+16". The 16-digit row above still fits and stays plain.
    QTest::newRow("1e16") << 1e16 << "1e+16";
    QTest::newRow("billion") << 1e9 << "1000000000";
}

void TestProjectXml::realForm()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ProjectXml::formatReal(value), text);
}

void TestProjectXml::realFormReadsBackToItself()
{
    // What is read back from a written real writes the same text again: the
    // condition for saving a reloaded project byte for byte.
    QRandomGenerator random(20240607);
    for (int i = 0; i < 20000; ++i) {
        // bounded(-12, 10) excludes 10, so the magnitudes run from 1e-12 to 1e9. The values then
        // lie within half a magnitude either side of zero, covering both signs and both the plain
        // and exponent forms.
        const double magnitude = std::pow(10.0, random.bounded(-12, 10));
        const double value = (random.generateDouble() - 0.5) * magnitude;
        const QString first = ProjectXml::formatReal(value);
        bool ok = false;
        const QString second = ProjectXml::formatReal(first.toDouble(&ok));
        QVERIFY(ok);
        QCOMPARE(second, first);
        // A comma would mean a locale decimal separator got into the text, which would break
        // reading back in the C locale.
        QVERIFY2(!first.contains(QLatin1Char(',')), qPrintable(first));
    }
}

// Each row gives a Qt weight, the number written to the file, and the Qt weight read back from
// that number. The file uses a separate scale where Thin is 0, Normal 50, DemiBold 63, Bold 75 and
// Black 87.
void TestProjectXml::fontWeightMapsBothWays_data()
{
    QTest::addColumn<int>("qtWeight");
    QTest::addColumn<int>("fileWeight");
    QTest::addColumn<int>("readBack");
    QTest::newRow("normal") << int(QFont::Normal) << 50 << int(QFont::Normal);
    QTest::newRow("bold") << int(QFont::Bold) << 75 << int(QFont::Bold);
    QTest::newRow("thin") << int(QFont::Thin) << 0 << int(QFont::Thin);
    QTest::newRow("black") << int(QFont::Black) << 87 << int(QFont::Black);
    QTest::newRow("demibold") << int(QFont::DemiBold) << 63 << int(QFont::DemiBold);
    // 450 lies between the named weights. It is written as 50 and reads back as Normal, so an
    // in-between weight does not survive a save and reload.
    QTest::newRow("between") << 450 << 50 << int(QFont::Normal);
    QTest::newRow("heaviest") << 1000 << 87 << int(QFont::Black);
}

void TestProjectXml::fontWeightMapsBothWays()
{
    QFETCH(int, qtWeight);
    QFETCH(int, fileWeight);
    QFETCH(int, readBack);
    QCOMPARE(ProjectXml::toFileWeight(qtWeight), fileWeight);
    QCOMPARE(ProjectXml::fromFileWeight(fileWeight), readBack);
    // Stable from the first save on.
    QCOMPARE(ProjectXml::toFileWeight(ProjectXml::fromFileWeight(fileWeight)), fileWeight);
    // Older files hold weights between the names, and out of range.
    QCOMPARE(ProjectXml::fromFileWeight(99), int(QFont::Black));
    QCOMPARE(ProjectXml::fromFileWeight(-5), int(QFont::Thin));
    // 70 lies between DemiBold's 63 and Bold's 75 and reads back as Bold. 99 and -5 are clamped to
    // the heaviest and lightest names.
    QCOMPARE(ProjectXml::fromFileWeight(70), int(QFont::Bold));
}

// One well-formed document, then broken ones. For each broken one the parse must fail as a whole.
void TestProjectXml::failedParseHandsOnNoPartialTree_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    QTest::newRow("whole") << QByteArray("<?xml version=\"1.0\"?>\n<corvane><zarn/></corvane>\n")
                           << true;
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<corvane><zarn name=\"a\">")
                               << false;
    QTest::newRow("unbalanced") << QByteArray("<corvane><zarn></zarntask></corvane>") << false;
    QTest::newRow("two roots") << QByteArray("<corvane/><corvane/>") << false;
    // Character 12 is a form feed, which XML 1.0 does not allow even as a character reference, so
    // a correctly formed reference still fails.
    QTest::newRow("bad reference") << QByteArray("<corvane a=\"&#12;\"/>") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not xml") << QByteArray("just some text") << false;
}

void TestProjectXml::failedParseHandsOnNoPartialTree()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QString reason;
    // On success the reason stays empty. On failure a reason is set and the document is null, so
    // the two checks below tie the reason to the outcome.
    const QDomDocument document = ProjectXml::parse(text, &reason);
    QCOMPARE(!document.isNull(), parses);
    QCOMPARE(reason.isEmpty(), parses);
    if (!parses) {
        // Makes sure a failed parse hands back no root element from a partly read tree.
        QVERIFY(document.documentElement().isNull());
    }
}

void TestProjectXml::documentShapeLimits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    // Builds a root plus depth - 1 nested <a> elements, so nested(64) is 64 levels counting the
    // root.
    auto nested = [](int depth) {
        return "<corvane>" + QByteArray("<a>").repeated(depth - 1) +
               QByteArray("</a>").repeated(depth - 1) + "</corvane>";
    };
    // Builds a root with count attributes named a0, a1 and so on, each quoted with the given
    // character.
    auto attributes = [](int count, char quote = '"') {
        QByteArray list;
        for (int i = 0; i < count; ++i) {
            list += " a" + QByteArray::number(i) + "=" + quote + "v" + quote;
        }
        return "<corvane" + list + "/>";
    };
    QTest::newRow("nested 64 deep") << nested(64) << true;
    // 65 levels is one past the limit, so the shape check refuses it before any tree is built.
    QTest::newRow("nested 65 deep") << nested(65) << false;
    // 100 self-closing siblings each close at once, so the depth stays at two however many there
    // are.
    QTest::newRow("empty elements do not nest")
        << "<corvane>" + QByteArray("<a/>").repeated(100) + "</corvane>" << true;
    QTest::newRow("64 attributes") << attributes(64) << true;
    QTest::newRow("65 attributes") << attributes(65) << false;
    // The attribute limit applies equally to single-quoted values, so the quote style cannot be
    // used to slip past it.
    QTest::newRow("65 attributes in single quotes") << attributes(65, '\'') << false;
    // Markup characters where they are no markup.
    QTest::newRow("tags inside a comment")
        << "<corvane><!-- " + QByteArray("<a>").repeated(100) + " --></corvane>" << true;
    QTest::newRow("tags inside CDATA")
        << "<corvane><state><![CDATA[" + QByteArray("<a>").repeated(100) + "]]></state></corvane>"
        << true;
    // A '>' or the other quote kind inside a value must not end the tag or start a new value.
    QTest::newRow("quotes and > inside values")
        << QByteArray("<corvane a=\"it's > 'x'\" b='say \"&gt;\"'><zarn/></corvane>") << true;
    QTest::newRow("declaration and processing instruction")
        << QByteArray("<?xml version=\"1.0\"?>\n<?pi <a><a>?><corvane/>") << true;
    QTest::newRow("document type without declarations")
        << QByteArray("<!DOCTYPE corvane SYSTEM \"x[1].dtd\"><corvane/>") << true;
    // Defaults declared there would go onto every element.
    QTest::newRow("document type with declarations")
        << QByteArray(
               "<!DOCTYPE corvane [<!ATTLIST zarn a CDATA \"1\">]><corvane><zarn/></corvane>")
        << false;
    // The explicit size keeps the NUL bytes that constructing from a plain C string would stop at.
    QTest::newRow("NUL byte") << QByteArray("<corvane>\0</corvane>", 21) << false;
    // UTF-16 input with a byte order mark is refused, even though it is otherwise a valid single
    // empty root.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0c\0/\0>\0", 10) << false;
}

void TestProjectXml::documentShapeLimits()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QString reason;
    // checkShape and parse must agree. A document the shape check refuses is never parsed into a
    // tree, and its reason is set exactly when it is refused.
    QCOMPARE(ProjectXml::checkShape(text, &reason), accepted);
    QCOMPARE(reason.isEmpty(), accepted);
    const QDomDocument document = ProjectXml::parse(text);
    QCOMPARE(!document.isNull(), accepted);
}

// Rows of name lists. Commas separate names, and a downward range hi..lo stands for hi - lo + 1
// names.
void TestProjectXml::expandedNameCountWithoutExpanding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("count");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("plain") << "a,b,c" << qint64(3);
    // Split on commas, "a,,b," has four parts and all are counted, empty ones included. The fully
    // empty text counts zero, not one.
    QTest::newRow("empty parts kept") << "a,,b," << qint64(4);
    // led[3..0] stands for led[3], led[2], led[1] and led[0], plus go, giving 5.
    QTest::newRow("range") << "led[3..0],go" << qint64(5);
    QTest::newRow("upward range is one name") << "a[0..3]" << qint64(1);
    // 2000000000 - 0 + 1 = 2000000001. This is computed from the bounds without building any
    // names, which is why the count is a qint64.
    QTest::newRow("huge range") << "q[2000000000..0]" << qint64(2000000001);
    // -5 down to -7 is -5, -6 and -7, so 3.
    QTest::newRow("negative range") << "q[-5..-7]" << qint64(3);
    QTest::newRow("not a number") << "q[x..0]" << qint64(1);
}

void TestProjectXml::expandedNameCountWithoutExpanding()
{
    QFETCH(QString, text);
    QFETCH(qint64, count);
    // The limit max / 4 is far above every row, so no row is cut off by it.
    QCOMPARE(ProjectXml::expandedNameCount(text, std::numeric_limits<qint64>::max() / 4), count);
    // Only small counts are checked against the real expansion, so the huge range is never
    // materialised as a list.
    if (count <= 64) {
        QCOMPARE(qint64(Machine::expandNameList(text).size()), count);
    }
}

void TestProjectXml::textWriterLayoutAndEscapes()
{
    // Indent width 2 per level.
    XmlTextWriter out(2);
    out.writeDeclaration();
    out.startElement("corvane");
    // Raw newline, tab and carriage return in attribute values are normalised to spaces or
    // newlines by XML readers. They are therefore written as numeric references, as the expected
    // text shows, so that they read back unchanged.
    out.attribute("a", QStringLiteral("x\ny\tz\r\"<&>'"));
    out.startElement("state");
    out.attributeInt("code", -3);
    // In element text, tab and newline survive raw and quotes need no escaping. A raw carriage
    // return would be turned into a newline on reading, so it is written as &#13;.
    out.text(QStringLiteral("a\tb\nc & <d> \"e\"\r"));
    out.endElement();
    // An empty text element is written self-closing rather than with an empty body.
    out.textElement("inputnames", QString());
    out.startElement("timer");
    // Reals go through the same form as formatReal, so 100.0 becomes "100". Flags are written as 1
    // or 0.
    out.attributeReal("x", 100.0);
    out.attributeFlag("f", true);
    out.endElement();
    out.endElement();
    const QByteArray expected = "<?xml version=\"1.0\"?>\n"
                                "<corvane a=\"x&#10;y&#9;z&#13;&quot;&lt;&amp;&gt;'\">\n"
                                "  <state code=\"-3\">a\tb\nc &amp; &lt;d&gt; \"e\"&#13;</state>\n"
                                "  <inputnames/>\n"
                                "  <timer x=\"100\" f=\"1\"/>\n"
                                "</corvane>\n";
    QCOMPARE(out.data(), expected);

    const QDomDocument document = ProjectXml::parse(out.data());
    QVERIFY(!document.isNull());
    // Reading back gives exactly the strings that were written, references and all resolved.
    QCOMPARE(document.documentElement().attribute("a"), QStringLiteral("x\ny\tz\r\"<&>'"));
    QCOMPARE(document.documentElement().firstChildElement("state").text(),
             QStringLiteral("a\tb\nc & <d> \"e\"\r"));
}

void TestProjectXml::textWriterDropsWhatXmlCannotHold()
{
    // A form feed in C code is legal C but cannot appear in XML 1.0 at all,
    // not even as a reference: written raw, it made the file unreadable.
    const QString code = QStringLiteral("a\fb") + QChar(0x0001) + QStringLiteral("c") +
                         QChar(0xFFFE) + QStringLiteral("d ü 日");
    XmlTextWriter out(1);
    out.writeDeclaration();
    out.startElement("block");
    out.attribute("block", code);
    out.text(code);
    out.endElement();
    // Three forbidden characters, each written twice (once in the attribute and once in the text),
    // give six drops.
    QCOMPARE(out.droppedCharacters(), 6);
    const QDomDocument document = ProjectXml::parse(out.data());
    QVERIFY(!document.isNull());
    QCOMPARE(document.documentElement().attribute("block"), QStringLiteral("abcd ü 日"));
    QCOMPARE(document.documentElement().text(), QStringLiteral("abcd ü 日"));
}

void TestProjectXml::fileStreamedToDeviceIsTheText()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    // Code long enough that the text goes out in several pieces.
    Machine* task = project->machines.at(0);
    for (GState* state : task->states) {
        // Each state's code gets 200 KiB of text plus a form feed that cannot be written, so every
        // live state loses one character.
        state->entry_actions = QString(200 * 1024, QLatin1Char('c')) + QStringLiteral("\f");
    }
    // Each write is expected to log a warning starting with "dropped", registered here so the test
    // output stays clean.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^dropped")));
    const QByteArray text = ProjectWriter::projectFileText(project.get());
    QVERIFY(text.size() > 512 * 1024);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^dropped")));
    const ProjectWriter::FileResult result =
        ProjectWriter::writeProjectFile(project.get(), &buffer);
    QVERIFY(result.written);
    // Streaming to a device must give exactly the bytes that projectFileText builds in memory.
    QCOMPARE(buffer.data(), text);
    // Each place that lost characters is named once.
    QCOMPARE(result.dropped.size(), qsizetype(task->liveStateCount()));
    QVERIFY(result.dropped.first().startsWith(QStringLiteral("task \"blinky\", state \"")));
    QVERIFY(result.dropped.first().endsWith(QStringLiteral("\": state entry_actions")));

    // A device that takes nothing: the writer says so.
    QBuffer closed;
    // An unopened buffer accepts no bytes, and the result must report the write as not done.
    QVERIFY(!ProjectWriter::writeProjectFile(project.get(), &closed).written);
}

void TestProjectXml::minimalProjectMatchesGoldenFile()
{
    // The smallest whole project: one node, and one task with a single state that loops to itself
    // on "go".
    Project project(nullptr);
    project.type = QStringLiteral("t");
    Machine* zarn = project.newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"),
                                           QStringLiteral("corvane"), QString(), 0, 0, QString(), 0,
                                           QString(), 0, QString(), fixture::font(false, false, 8),
                                           fixture::font(false, false, 8), 4, false);
    fixture::node(zarn, QStringLiteral("task"), 0, 100.0, 100.0);
    Machine* task = fixture::newTask(&project, QStringLiteral("task"), QStringLiteral("go"),
                                     QStringLiteral("q[1..0]"), 2);
    GState* a = task->newState(QStringLiteral("A"), QString(), 0, nullptr, 100.0, 100.0, 40, 1.0,
                               QPen(Qt::black), false, false, QString(), QString());
    fixture::connect(&project, a, a, QStringLiteral("go"), QString(), true)->straighten();
    // Without a current machine the writer gives only a bare root, as
    // projectWithoutCurrentMachineGivesBareRoot shows, so this must be set for the golden text.
    project.currentMachine = zarn;

    const QByteArray golden = fixture::readData(QStringLiteral("minimal.zarn"));
    QVERIFY(!golden.isEmpty());
    // Any change in attribute order, indentation, number form or escaping shows up as a byte
    // difference here.
    QCOMPARE(ProjectWriter::projectFileText(&project), golden);
}

void TestProjectXml::savingTwiceGivesSameBytes()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    const QByteArray first = ProjectWriter::projectFileText(project.get());
    // A second save must not depend on state changed by the first, such as renumbered codes.
    const QByteArray second = ProjectWriter::projectFileText(project.get());
    QCOMPARE(second, first);
    QVERIFY(first.startsWith("<?xml version=\"1.0\"?>\n<corvane "));
    QVERIFY(first.endsWith("</corvane>\n"));
    // No UTF-8 byte order mark is written before the declaration.
    QVERIFY(!first.startsWith("\xEF\xBB\xBF"));
    // The document text is UTF-8 and keeps the characters.
    QVERIFY(first.contains("日本語"));
    QVERIFY(first.contains("running ä"));
    // Indentation by 2 per level, each element on its own line.
    QVERIFY(first.contains("\n  <zarn "));
    QVERIFY(first.contains("\n    <state "));
    QVERIFY(
        first.contains("\n      <inputs invert=\"0\" any=\"0\" default=\"0\">evtGo</inputs>\n"));
}

void TestProjectXml::everyWrittenAttributeIsRead()
{
    // Which reader leaves which written attribute, and why, is said beside
    // the element layer's lists; these are all.
    const QStringList notByDom{"corvane author", "corvane version", "zarn numbits",
                               "zarntask numbits"};
    const QStringList notByStream{
        "corvane author",         "corvane board", "corvane framework", "corvane projectsetting",
        "corvane includesetting", "corvane debug", "zarn numbits",      "zarntask numbits"};
    int checked = 0;
    for (const char* tag :
         {"corvane", "zarn", "zarntask", "itransition", "state", "transition", "inputs", "timer",
          "block", "setting", "path", "command", "table", "provider", "user"}) {
        const QString element = QLatin1String(tag);
        const QList<ProjectElements::Attribute>& read = ProjectElements::attributes(element);
        // For each written attribute, the reader flags of every matching vocabulary entry are ORed
        // together, skipping entries marked olderFormOnly.
        for (const QString& name : ProjectElements::writtenNames(element)) {
            unsigned readers = 0;
            for (const ProjectElements::Attribute& attribute : read) {
                if (name == QStringView(attribute.name) && !attribute.olderFormOnly) {
                    readers |= attribute.readers;
                }
            }
            const QString what = element + QLatin1Char(' ') + name;
            // The != form fails in both directions: a listed attribute that is in fact read, and
            // an unlisted one that is not.
            QVERIFY2(bool(readers & ProjectElements::Dom) != notByDom.contains(what),
                     qPrintable(what));
            QVERIFY2(bool(readers & ProjectElements::Stream) != notByStream.contains(what),
                     qPrintable(what));
            ++checked;
        }
    }
    // Guards against an empty vocabulary, where the loops would pass without checking anything.
    QVERIFY(checked > 60);
}

void TestProjectXml::attributesComeInVocabularyOrder()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    const QByteArray text = ProjectWriter::projectFileText(project.get());
    int checked = 0;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Only start-tag lines are looked at. Closing tags, the declaration and text continuation
        // lines are skipped.
        if (!trimmed.startsWith('<') || trimmed.startsWith("</") || trimmed.startsWith("<?")) {
            continue;
        }
        const QString tag =
            QString::fromUtf8(trimmed.mid(1)).section(QRegularExpression("[ />]"), 0, 0);
        // The writer escapes '>' in values as &gt;, so the first '>' on the line ends the tag.
        const QStringList names = attributeNamesInLine(trimmed.left(trimmed.indexOf('>')));
        const QStringList& order = ProjectElements::writtenNames(tag);
        qsizetype last = -1;
        for (const QString& name : names) {
            const qsizetype at = order.indexOf(name);
            // Positions in the vocabulary must rise strictly. A name missing from the vocabulary
            // gives -1, which fails even on the first attribute because last starts at -1.
            QVERIFY2(at > last, qPrintable(tag + QLatin1Char(' ') + name));
            last = at;
        }
        ++checked;
    }
    QVERIFY(checked > 20);
}

void TestProjectXml::domSerializerGivesWriterBytes()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    const QByteArray text = ProjectWriter::projectFileText(project.get());
    const QDomDocument document = ProjectWriter::toDocument(project.get(), false, false);
    QVERIFY(!document.isNull());
    // Serialising the writer's DOM with indent 2 must reproduce the writer's own bytes.
    QCOMPARE(DomSerializer::toBytes(document, 2), text);

    // A document built by hand, attributes set in a scrambled order.
    QDomDocument built;
    QDomElement root = built.createElement(QStringLiteral("corvane"));
    built.appendChild(root);
    root.setAttribute(QStringLiteral("debug"), 1);
    root.setAttribute(QStringLiteral("zzz"), QStringLiteral("unknown"));
    root.setAttribute(QStringLiteral("type"), QStringLiteral("t"));
    root.setAttribute(QStringLiteral("author"), QStringLiteral("Corvane"));
    root.setAttribute(QStringLiteral("aaa"), QStringLiteral("unknown"));
    // Known attributes come out in vocabulary order (author, type, debug) whatever order they were
    // set in. Unknown ones follow in name order, aaa before zzz. A childless element is
    // self-closing.
    QCOMPARE(DomSerializer::toBytes(built, 1),
             QByteArray("<?xml version=\"1.0\"?>\n<corvane author=\"Corvane\" type=\"t\" "
                        "debug=\"1\" aaa=\"unknown\" zzz=\"unknown\"/>\n"));
}

void TestProjectXml::saveRenumbersModelCodes()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    Machine* blink = project->machines.at(0);
    // Building the save document renumbers the model's codes as a side effect.
    const QDomDocument document = ProjectWriter::toDocument(project.get(), false, false);

    // The model keeps the written codes; the deleted state keeps its own.
    QList<int> codes;
    for (const GState* s : blink->states) {
        codes.append(s->code);
    }
    // The live states are renumbered 0, 1, 2 in list order. The deleted third entry keeps 6.
    QCOMPARE(codes, (QList<int>{0, 1, 6, 2}));
    QList<int> nodes;
    for (const GState* s : project->zarnMachine->states) {
        nodes.append(s->code);
    }
    QCOMPARE(nodes, (QList<int>{0, 1, 2}));

    const QDomElement task = firstElement(document, QStringLiteral("zarntask"));
    QCOMPARE(task.attribute("initialstate"), QStringLiteral("0"));
    QCOMPARE(task.attribute("numbits"), QStringLiteral("2"));
    const QList<QDomElement> states = elements(task, QStringLiteral("state"));
    QCOMPARE(states.size(), 3); // the deleted state is not written
    QCOMPARE(states.at(2).text(), QStringLiteral("done"));
    QCOMPARE(states.at(2).attribute("code"), QStringLiteral("2"));
    const QList<QDomElement> transitions = elements(task, QStringLiteral("transition"));
    // The third transition runs from code 1 to code 2, which are the renumbered codes rather than
    // the fixture's originals.
    QCOMPARE(transitions.size(), 5);
    QCOMPARE(transitions.at(2).firstChildElement("from").text(), QStringLiteral("1"));
    QCOMPARE(transitions.at(2).firstChildElement("to").text(), QStringLiteral("2"));
    QCOMPARE(transitions.at(2).attribute("type"), QStringLiteral("2"));
    // The transition without start state: no from, no description.
    QVERIFY(transitions.at(4).firstChildElement("from").isNull());
    QVERIFY(!transitions.at(4).hasAttribute("description"));
    QVERIFY(!transitions.at(4).firstChildElement("inputs").hasAttribute("invert"));
}

void TestProjectXml::copyAndDragLeaveModelCodes()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    Machine* zarn = project->zarnMachine;
    Machine* blink = project->machines.at(0);
    for (GState* s : zarn->states) {
        s->selected = true;
    }
    // The codes the fixture gives the nodes and states. They are not contiguous, so any
    // renumbering would show.
    const QList<int> nodeCodes{4, 7, 9};
    const QList<int> stateCodes{3, 5, 6, 9};
    auto codesOf = [](Machine* m) {
        QList<int> codes;
        for (const GState* s : m->states) {
            codes.append(s->code);
        }
        return codes;
    };

    const QByteArray copy = ProjectWriter::copyText(project.get());
    std::unique_ptr<MimeMachine> drag(ProjectWriter::dragMime(project.get()));
    // Copy and drag must leave the model untouched, so the codes are still the originals.
    QCOMPARE(codesOf(zarn), nodeCodes);
    QCOMPARE(codesOf(blink), stateCodes);

    // The documents carry contiguous codes all the same, and the copy is the
    // document a save would write (apart from indentation).
    const QDomDocument copied = ProjectXml::parse(copy);
    const QDomElement task = firstElement(copied, QStringLiteral("zarntask"));
    QStringList written;
    for (const QDomElement& s : elements(task, QStringLiteral("state"))) {
        written.append(s.attribute("code"));
    }
    // The copied task still carries 0, 1, 2, so the copy renumbers in the document only.
    QCOMPARE(written, (QStringList{"0", "1", "2"}));
    QCOMPARE(task.attribute("initialstate"), QStringLiteral("0"));

    // This save renumbers the model, so it runs only after the model codes have been checked.
    // Indent 1 matches the copy's indentation.
    const QByteArray saved = ProjectWriter::projectText(project.get(), true, false, nullptr,
                                                        ProjectWriter::Codes::RenumberModel, 1);
    QCOMPARE(copy, saved);
    QVERIFY(!MimeMachine::textOf(drag.get()).isEmpty());
}

void TestProjectXml::eventNamesWrittenUncompressed()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    const QDomDocument document = ProjectWriter::toDocument(project.get(), false, false);
    const QDomElement task = firstElement(document, QStringLiteral("zarntask"));
    // Input ranges are expanded to one name per bit, while outputs stay as written.
    QCOMPARE(task.firstChildElement("inputnames").text(), QStringLiteral("evtGo,e[1],e[0]"));
    // Outputs keep the compact form.
    QCOMPARE(task.firstChildElement("outputnames").text(), QStringLiteral("led[3..0]"));
    QVERIFY(task.firstChildElement("outputnames_moore").text().isEmpty());
    // An empty Moore output list is still written as an element, just without text.
    QVERIFY(!task.firstChildElement("outputnames_moore").isNull());
}

void TestProjectXml::taskFileLacksBoardAndFramework()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    // Selects the node whose task is exported. The file extension passed below decides between the
    // task and driver forms.
    project->zarnMachine->states.at(2)->selected = true; // the driver's box
    const QDomDocument task = ProjectXml::parse(
        ProjectWriter::taskFileText(project.get(), QStringLiteral("/x/uart.task")));
    const QDomDocument driver = ProjectXml::parse(
        ProjectWriter::taskFileText(project.get(), QStringLiteral("/x/uart.driver")));
    for (const QDomDocument* d : {&task, &driver}) {
        const QDomElement root = d->documentElement();
        QCOMPARE(root.attribute("author"), QStringLiteral("Corvane"));
        QCOMPARE(root.attribute("version"), QStringLiteral("1.4"));
        QCOMPARE(root.attribute("debug"), QStringLiteral("1"));
        QCOMPARE(elements(root, QStringLiteral("zarntask")).size(), 1);
        QCOMPARE(root.firstChildElement("zarntask").attribute("name"), QStringLiteral("uart drv"));
        // The zarn element carries only the selected box, and its block.
        const QDomElement zarn = root.firstChildElement("zarn");
        QCOMPARE(elements(zarn, QStringLiteral("state")).size(), 1);
        QVERIFY(!zarn.firstChildElement("block").isNull());
    }
    QVERIFY(!task.documentElement().hasAttribute("board"));
    QVERIFY(!task.documentElement().hasAttribute("framework"));
    // Only the .driver form carries board and framework.
    QCOMPARE(driver.documentElement().attribute("framework"), QStringLiteral("STM32F4"));
    QCOMPARE(driver.documentElement().attribute("board"), QStringLiteral("ststm32;nucleo_f401re"));
}

void TestProjectXml::selectionCopyKeepsOnlySelectedEnds()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    Machine* zarn = project->zarnMachine;
    // blinky is selected but uart is not, while both links between them are. So each link keeps
    // only its end at the selected node.
    zarn->states.at(0)->selected = true;                 // blinky
    zarn->states.at(0)->outgoing.at(0)->selected = true; // blinky -> uart
    zarn->states.at(2)->outgoing.at(0)->selected = true; // uart -> blinky
    const QDomDocument document = ProjectXml::parse(ProjectWriter::copyText(project.get()));
    const QDomElement z = firstElement(document, QStringLiteral("zarn"));
    QCOMPARE(elements(z, QStringLiteral("state")).size(), 1);
    const QList<QDomElement> links = elements(z, QStringLiteral("transition"));
    QCOMPARE(links.size(), 2);
    // blinky is the only node written, so its code is 0. The link to the unselected uart loses its
    // "to".
    QCOMPARE(links.at(0).firstChildElement("from").text(), QStringLiteral("0"));
    QVERIFY(links.at(0).firstChildElement("to").isNull());
    QVERIFY(links.at(1).firstChildElement("from").isNull());
    QCOMPARE(links.at(1).firstChildElement("to").text(), QStringLiteral("0"));
    // Only the selected box's task, complete.
    const QList<QDomElement> tasks =
        elements(document.documentElement(), QStringLiteral("zarntask"));
    QCOMPARE(tasks.size(), 1);
    // The selected node's task comes along whole, with all three of its states, even though none
    // of them is selected.
    QCOMPARE(elements(tasks.at(0), QStringLiteral("state")).size(), 3);
    QVERIFY(tasks.at(0).hasAttribute("initOrder"));
}

void TestProjectXml::dragPayloadFiltersInsideTasks()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    project->zarnMachine->states.at(0)->selected = true;
    // With nothing inside the task selected, the drag carries the task's settings but no states or
    // transitions.
    const QDomDocument document = ProjectWriter::toDragDocument(project.get(), true);
    const QDomElement root = document.documentElement();
    // The drag root has three attributes, fewer than the saved root.
    QCOMPARE(root.attributes().count(), 3);
    const QDomElement zarn = root.firstChildElement("zarn");
    QVERIFY(zarn.firstChildElement("block").isNull());
    QVERIFY(!zarn.firstChildElement("state").hasAttribute("vartrace"));
    const QDomElement task = root.firstChildElement("zarntask");
    QVERIFY(!task.isNull());
    QVERIFY(!task.hasAttribute("initOrder"));
    QVERIFY(!task.hasAttribute("dirty"));
    QVERIFY(task.firstChildElement("state").isNull());
    QVERIFY(task.firstChildElement("transition").isNull());
    QVERIFY(!task.firstChildElement("itransition").isNull());
    QVERIFY(!task.firstChildElement("table").isNull());
    QVERIFY(!task.firstChildElement("provider").isNull());

    // A selected state and its selected self-loop come along.
    Machine* blink = project->machines.at(0);
    blink->states.at(1)->selected = true;
    // outgoing at index 2 of this state is its self-loop. Both the state and the loop must be
    // selected for the loop to come along.
    blink->states.at(1)->outgoing.at(2)->selected = true;
    const QDomDocument second = ProjectWriter::toDragDocument(project.get(), true);
    const QDomElement dragged = second.documentElement().firstChildElement("zarntask");
    QCOMPARE(elements(dragged, QStringLiteral("state")).size(), 1);
    const QDomElement loop = dragged.firstChildElement("transition");
    // Both ends read 1, the state's renumbered code among the task's live states, even though it
    // is the only state written.
    QCOMPARE(loop.firstChildElement("from").text(), QStringLiteral("1"));
    QCOMPARE(loop.firstChildElement("to").text(), QStringLiteral("1"));
    QVERIFY(loop.firstChildElement("inputs").hasAttribute("default"));
}

void TestProjectXml::projectWithoutCurrentMachineGivesBareRoot()
{
    Project project(nullptr);
    // With no current machine, every form is the declaration and an empty root.
    QCOMPARE(ProjectWriter::projectFileText(&project),
             QByteArray("<?xml version=\"1.0\"?>\n<corvane/>\n"));
    QCOMPARE(
        ProjectWriter::taskText(&project, nullptr, false, ProjectWriter::Codes::RenumberModel, 2),
        QByteArray("<?xml version=\"1.0\"?>\n<corvane/>\n"));
    // The drag root from an empty project has no attributes at all.
    QCOMPARE(ProjectWriter::toDragDocument(&project, true).documentElement().attributes().count(),
             0);
}

void TestProjectXml::colourAndItalicForms()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    Machine* blink = project->machines.at(0);
    // Alpha is not written: 255 red becomes 255 × 65536 = 16711680, and the 128 alpha is lost.
    blink->states.at(0)->pen.setColor(QColor(255, 0, 0, 128));
    QFont oblique = blink->transFont;
    // Oblique counts as italic in the file, giving transfontitalic 1.
    oblique.setStyle(QFont::StyleOblique);
    blink->transFont = oblique;
    const QDomDocument document = ProjectWriter::toDocument(project.get(), false, false);
    const QDomElement task = firstElement(document, "zarntask");
    QCOMPARE(task.firstChildElement("state").attribute("pencolor"), QStringLiteral("16711680"));
    QCOMPARE(task.attribute("statefontitalic"), QStringLiteral("1"));
    QCOMPARE(task.attribute("statefontweight"), QStringLiteral("75"));
    QCOMPARE(task.attribute("statefontsize"), QStringLiteral("10"));
    QCOMPARE(task.attribute("transfontitalic"), QStringLiteral("1"));
    QCOMPARE(task.attribute("transfontweight"), QStringLiteral("50"));
    QCOMPARE(task.firstChildElement("state").attribute("ypos"), QStringLiteral("1e-07"));
    QCOMPARE(task.firstChildElement("state").attribute("xpos"), QStringLiteral("0.1"));
    // The third task, two siblings on, keeps its non-italic state font.
    const QDomElement uart = task.nextSiblingElement().nextSiblingElement();
    QCOMPARE(uart.attribute("statefontitalic"), QStringLiteral("0"));
}

void TestProjectXml::unpairedTasksDoNotIndexPastNodes()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    // Three tasks, one node left: the other two tasks have none.
    Machine* zarn = project->zarnMachine;
    // Removes node entries from the list without deleting them, leaving three tasks and a single
    // node.
    while (zarn->states.size() > 1) {
        zarn->states.removeLast(); // the machine still owns them
    }
    QDomDocument document = ProjectWriter::toDocument(project.get(), false, false);
    // A save writes every task even when there is no node for it.
    QCOMPARE(elements(document.documentElement(), QStringLiteral("zarntask")).size(), 3);
    zarn->states.first()->selected = true;
    document = ProjectXml::parse(ProjectWriter::copyText(project.get()));
    // A copy writes only tasks whose node is selected, so the two tasks without a node are left
    // out.
    QCOMPARE(elements(document.documentElement(), QStringLiteral("zarntask")).size(), 1);

    // And no connection machine at all.
    project->zarnMachine = nullptr;
    document = ProjectWriter::toDocument(project.get(), false, false);
    // With no connection machine there is no zarn element, but all three tasks are still written.
    QVERIFY(document.documentElement().firstChildElement("zarn").isNull());
    QCOMPARE(elements(document.documentElement(), QStringLiteral("zarntask")).size(), 3);
    project->zarnMachine = zarn; // freed with the project
}

void TestProjectXml::taskDocuments()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    Machine* blink = project->machines.at(0);
    // Both task documents renumber the model's codes, as the check below shows.
    const QDomDocument full = ProjectWriter::toTaskDocument(project.get(), blink);
    const QDomDocument brief = ProjectWriter::toTaskDocumentShort(project.get(), blink);
    QCOMPARE(blink->states.at(3)->code, 2); // renumbered
    for (const QDomDocument* d : {&full, &brief}) {
        const QDomElement root = d->documentElement();
        // Neither task document has the node element or initOrder. Their roots carry three
        // attributes.
        QCOMPARE(root.attributes().count(), 3);
        QVERIFY(root.firstChildElement("zarn").isNull());
        QCOMPARE(elements(root, QStringLiteral("zarntask")).size(), 1);
        QVERIFY(!root.firstChildElement("zarntask").hasAttribute("initOrder"));
    }
    QVERIFY(
        !full.documentElement().firstChildElement("zarntask").firstChildElement("table").isNull());
    const QDomElement shortTask = brief.documentElement().firstChildElement("zarntask");
    // The short form drops path, command and table, but keeps setting and user.
    QVERIFY(shortTask.firstChildElement("path").isNull());
    QVERIFY(shortTask.firstChildElement("command").isNull());
    QVERIFY(shortTask.firstChildElement("table").isNull());
    QVERIFY(!shortTask.firstChildElement("setting").isNull());
    QVERIFY(!shortTask.firstChildElement("user").isNull());
}

void TestProjectXml::mimeMachineAnswersOnlyItsType()
{
    MimeMachine mime(QStringLiteral("<corvane/>"));
    QVERIFY(mime.hasFormat(QStringLiteral("text/corvane-task")));
    QVERIFY(!mime.hasFormat(QStringLiteral("text/plain")));
    // Format names are matched case-sensitively, so the upper-case name is not answered.
    QVERIFY(!mime.hasFormat(QStringLiteral("TEXT/CORVANE-TASK")));
    QCOMPARE(mime.formats(), QStringList{QStringLiteral("text/corvane-task")});
    QCOMPARE(mime.format(0), QStringLiteral("text/corvane-task"));
    // Indexes outside the single format give a null string.
    QVERIFY(mime.format(1).isNull());
    QVERIFY(mime.format(-1).isNull());
    QCOMPARE(mime.data(QStringLiteral("text/corvane-task")), QByteArray("<corvane/>"));
    QMimeData other;
    other.setText(QStringLiteral("<corvane/>"));
    // textOf reads only the corvane task format. A plain-text payload with the same text gives a
    // null string.
    QVERIFY(MimeMachine::textOf(&other).isNull());
}

void TestProjectXml::payloadCarriesUtf8()
{
    std::unique_ptr<Project> project(fixture::buildProject());
    project->zarnMachine->states.at(0)->selected = true;
    // Non-ASCII text in a node name must survive the payload unchanged.
    project->zarnMachine->states.at(0)->name = QStringLiteral("задача 日本");
    std::unique_ptr<MimeMachine> mime(ProjectWriter::copyMime(project.get()));
    const QString text = MimeMachine::textOf(mime.get());
    QVERIFY(text.contains(QStringLiteral("задача 日本")));
    QVERIFY(text.contains(QStringLiteral("日本語")));
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>\n<corvane ")));
    // The copy payload is indented by 1 per level, not the file's 2.
    QVERIFY(text.contains(QStringLiteral("\n <zarn "))); // indent 1
}

QTEST_MAIN(TestProjectXml)
#include "tst_projectxml.moc"
