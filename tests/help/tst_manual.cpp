/*
 * Checks the Qt help project in the help folder three ways: a warning-free build by the help
 * generator, agreement between the .qhp project file and the pages on disk, and links between
 * pages that land on real files and anchors. readProject turns the .qhp into lists of files and
 * targets, and resolves checks one target against those files and the anchors anchorsOf finds in
 * the named page. All paths are relative to kHelpFolder, so project names and link targets are
 * compared as bare relative names. QtTest runs the three private slots in their declared order.
 */
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Adjacent-literal concatenation, so CORVANE_SOURCE_DIR must expand to a string literal; the tests
// read the sources, not a build copy.
const QString kHelpFolder = QStringLiteral(CORVANE_SOURCE_DIR "/help");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a missing page simply yields no anchors.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the help project names: its files, the targets of its contents and
// keywords, and the texts of the elements given.
struct HelpProject
{
    // Text of each file element, in document order.
    QStringList files;
    // The ref attribute of each section and keyword, fragment included, such as
    // "manual.html#start".
    QStringList refs;
    // Keyed by element name, so a later namespace replaces an earlier one; the key "error" holds
    // the parse error, if any.
    QMap<QString, QString> texts;
};

HelpProject readProject(const QString& path)
{
    HelpProject project;
    QXmlStreamReader xml(readFile(path));
    while (!xml.atEnd()) {
        // Only start elements matter; readElementText below also consumes the matching end
        // element.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("section") || name == QLatin1String("keyword")) {
            // A section or keyword without ref adds an empty string, which resolves then rejects.
            project.refs.append(xml.attributes().value(QLatin1String("ref")).toString());
        } else if (name == QLatin1String("file")) {
            project.files.append(xml.readElementText());
        } else if (name == QLatin1String("namespace") || name == QLatin1String("virtualFolder")) {
            project.texts.insert(name, xml.readElementText());
        }
    }
    // The error is stored rather than reported here, so the caller can show it; entries read
    // before it stay in the lists.
    if (xml.hasError())
        project.texts.insert(QStringLiteral("error"), xml.errorString());
    return project;
}

QString withoutFragment(const QString& ref)
{
    // "manual.html#start" gives "manual.html"; a ref without '#' comes back whole.
    return ref.section(QLatin1Char('#'), 0, 0);
}

// The ids a page gives its parts, the targets of "page.html#id".
QSet<QString> anchorsOf(const QString& page)
{
    // Matches double-quoted id attributes on any element; single-quoted ids are not found.
    static const QRegularExpression anchor(QStringLiteral("id=\"([^\"]*)\""));
    QSet<QString> ids;
    // The page is opened again on every call, once per fragment link that names it.
    const QString text = QString::fromUtf8(readFile(QDir(kHelpFolder).filePath(page)));
    for (auto it = anchor.globalMatch(text); it.hasNext();)
        ids.insert(it.next().captured(1));
    return ids;
}

// Succeeds only for a listed file, and then only if any fragment is an id in that page.
// "manual.html#start" needs manual.html listed and id="start" in it. An external URL or a bare
// "#top" fails, because its file part ("" for "#top") is not listed.
bool resolves(const QStringList& files, const QString& ref)
{
    const QString file = withoutFragment(ref);
    if (!files.contains(file))
        return false;
    return !ref.contains(QLatin1Char('#')) ||
           anchorsOf(file).contains(ref.section(QLatin1Char('#'), 1));
}

} // namespace

// The manual is a help project of this program: it must build cleanly and
// every page it names or links to must be there.
class TstManual : public QObject
{
    Q_OBJECT

private slots:
    void buildsWithoutWarnings();
    void everyNamedPageExists();
    void linksBetweenPagesResolve();
};

void TstManual::buildsWithoutWarnings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList entries = QDir(kHelpFolder).entryList(QDir::Files);
    // Only top-level files are copied, so the generator writes its output in the temporary folder,
    // never in the sources.
    for (const QString& entry : entries)
        QVERIFY(QFile::copy(QDir(kHelpFolder).filePath(entry), dir.filePath(entry)));

    QProcess generator;
    // Merged channels put anything the generator writes to stderr into the text checked for
    // warnings.
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral(QHELPGENERATOR),
                    {dir.filePath(QStringLiteral("corvane.qhcp")), QStringLiteral("-o"),
                     dir.filePath(QStringLiteral("corvane.qhc"))});
    QVERIFY(generator.waitForStarted(10000));
    // On timeout the process is killed and briefly awaited so it does not outlive the test.
    if (!generator.waitForFinished(60000)) {
        generator.kill();
        generator.waitForFinished(1000);
        QFAIL("qhelpgenerator did not finish within 60 s");
    }
    const QString output = QString::fromUtf8(generator.readAll());
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);
    // Any "warning" in the output fails, case ignored, with the whole output as the message.
    QVERIFY2(!output.contains(QLatin1String("Warning"), Qt::CaseInsensitive), qPrintable(output));
    // The collection build must also produce the documentation file corvane.qch next to the
    // collection.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("corvane.qch"))).size() > 0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("corvane.qhc"))).size() > 0);

    // The build puts the same collection where the program looks for it.
    QVERIFY2(QFile::exists(QStringLiteral(CORVANE_MANUAL)), CORVANE_MANUAL);
    // The launcher's path must be the build's help/corvane.qhc.
    QVERIFY(QStringLiteral(CORVANE_MANUAL).endsWith(QLatin1String("/help/corvane.qhc")));
}

void TstManual::everyNamedPageExists()
{
    const HelpProject project = readProject(QDir(kHelpFolder).filePath("corvane.qhp"));
    QVERIFY2(!project.texts.contains(QStringLiteral("error")),
             qPrintable(project.texts.value(QStringLiteral("error"))));
    // The launcher asks for qthelp://corvane.manual/doc/manual.html.
    QCOMPARE(project.texts.value(QStringLiteral("namespace")), QStringLiteral("corvane.manual"));
    // Namespace and virtual folder together form the qthelp URL the comment above names.
    QCOMPARE(project.texts.value(QStringLiteral("virtualFolder")), QStringLiteral("doc"));
    QVERIFY(project.files.contains(QStringLiteral("manual.html")));

    for (const QString& file : project.files)
        QVERIFY2(QFile::exists(QDir(kHelpFolder).filePath(file)), qPrintable(file));
    // With no refs the loop below would pass without checking anything.
    QVERIFY(!project.refs.isEmpty());
    for (const QString& ref : project.refs)
        QVERIFY2(resolves(project.files, ref), qPrintable(ref));

    // Every page in the folder is part of the manual.
    const QStringList pages = QDir(kHelpFolder)
                                  .entryList({QStringLiteral("*.html"), QStringLiteral("*.css"),
                                              QStringLiteral("*.png")});
    for (const QString& page : pages)
        QVERIFY2(project.files.contains(page), qPrintable(page));
}

void TstManual::linksBetweenPagesResolve()
{
    const HelpProject project = readProject(QDir(kHelpFolder).filePath("corvane.qhp"));
    // Matches href and src anywhere in a page, image and stylesheet references included, so every
    // such target must be a listed file.
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    int links = 0;
    for (const QString& page : project.files) {
        // Stylesheets and images are listed files but are not scanned for links.
        if (!page.endsWith(QLatin1String(".html")))
            continue;
        const QString text = QString::fromUtf8(readFile(QDir(kHelpFolder).filePath(page)));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            // A link into a page names an anchor that page has.
            const QString target = it.next().captured(1);
            QVERIFY2(resolves(project.files, target),
                     qPrintable(page + QLatin1String(": ") + target));
            ++links;
        }
    }
    // Fails if no page has a link, for example when the pattern matches nothing.
    QVERIFY(links > 0);
}

QTEST_MAIN(TstManual)
#include "tst_manual.moc"
