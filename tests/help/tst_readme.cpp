// The README's layout is where a newcomer learns what each folder holds: a
// folder added to the tree must be named there too.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kSourceFolder = QStringLiteral(CORVANE_SOURCE_DIR);

// The text under "## Layout", up to the next section.
QString layoutSection()
{
    QFile file(QDir(kSourceFolder).filePath(QStringLiteral("README.md")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n## Layout\n"));
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

// The top-level folder the build tree lies in, when it lies inside the
// sources: the build's output is not part of the layout.
QString buildTreeFolder()
{
    const QString relative =
        QDir(kSourceFolder).relativeFilePath(QStringLiteral(CORVANE_BINARY_DIR));
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return QString();
    return relative.section(QLatin1Char('/'), 0, 0);
}

QStringList foldersIn(const QString& relative)
{
    return QDir(QDir(kSourceFolder).filePath(relative))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TstReadme : public QObject
{
    Q_OBJECT

private slots:
    void layoutNamesTheFolder_data();
    void layoutNamesTheFolder();
};

void TstReadme::layoutNamesTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    const QString build = buildTreeFolder();
    for (const QString& folder : foldersIn(QString())) {
        if (folder != build)
            QTest::newRow(qPrintable(folder)) << folder;
    }
    for (const QString& parent : {QStringLiteral("src"), QStringLiteral("tools")}) {
        for (const QString& folder : foldersIn(parent)) {
            const QString path = parent + QLatin1Char('/') + folder;
            QTest::newRow(qPrintable(path)) << path;
        }
    }
}

void TstReadme::layoutNamesTheFolder()
{
    QFETCH(QString, folder);
    const QString layout = layoutSection();
    QVERIFY(!layout.isEmpty());
    // Named as code: `src/model` or `tests/<area>/`; `src/modelling` does
    // not name src/model.
    const QRegularExpression named(QLatin1Char('`') + QRegularExpression::escape(folder) +
                                   QLatin1String("[`/]"));
    QVERIFY2(layout.contains(named),
             qPrintable(folder + QLatin1String(" is not named in the README's layout")));
}

QTEST_GUILESS_MAIN(TstReadme)
#include "tst_readme.moc"
