// Renders every SVG a resource file lists, at the sizes given, into a C++
// source of premultiplied ARGB pixel tables that BakedIcons serves. The
// pictures are drawn as SvgIconEngine draws them (the drawing fills the asked
// size keeping its proportions, on a transparent ground), so a baked icon and
// one rendered at run time have the same pixels. Also writes a dependency file
// naming the SVGs, so a changed drawing is baked again.
//
// corvane_iconbake <resources.qrc> <output.cpp> <output.d> <size>...

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

struct Entry
{
    QString resource; // ":/prefix/file.svg"
    QString file;     // the file on disk
};

QList<Entry> svgEntries(const QString& qrcPath, QString* error)
{
    QFile qrc(qrcPath);
    if (!qrc.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + qrcPath;
        return {};
    }
    const QDir base = QFileInfo(qrcPath).absoluteDir();
    QList<Entry> entries;
    QString prefix;
    QXmlStreamReader xml(&qrc);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        } else if (xml.name() == QLatin1String("file")) {
            const QString name = xml.readElementText();
            if (name.endsWith(QLatin1String(".svg"))) {
                QString resource = prefix;
                if (!resource.endsWith(QLatin1Char('/'))) {
                    resource += QLatin1Char('/');
                }
                entries.append({QStringLiteral(":") + resource + name, base.filePath(name)});
            }
        }
    }
    if (xml.hasError()) {
        *error = qrcPath + QStringLiteral(": ") + xml.errorString();
    }
    return entries;
}

QString cString(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: corvane_iconbake <qrc> <output.cpp> <output.d> <size>...\n");
        return 2;
    }
    QList<int> sizes;
    for (int i = 4; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments.at(i).toInt(&ok);
        if (!ok || size <= 0 || size > 256) {
            std::fprintf(stderr, "corvane_iconbake: bad size %s\n", qPrintable(arguments.at(i)));
            return 2;
        }
        sizes.append(size);
    }
    QString error;
    const QList<Entry> entries = svgEntries(arguments.at(1), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "corvane_iconbake: %s\n", qPrintable(error));
        return 1;
    }

    QString tables;
    QString index;
    int count = 0;
    for (const Entry& entry : entries) {
        QSvgRenderer renderer(entry.file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "corvane_iconbake: %s is not a valid drawing\n",
                         qPrintable(entry.file));
            return 1;
        }
        for (int size : sizes) {
            QSize actual = renderer.defaultSize();
            actual.scale(QSize(size, size), Qt::KeepAspectRatio);
            if (actual.isEmpty()) {
                continue;
            }
            QImage image(actual, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                renderer.render(&painter);
            }
            const QString table = QStringLiteral("picture%1").arg(count++);
            tables += QStringLiteral("const quint32 %1[] = {").arg(table);
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    tables += (x % 8 == 0 ? QStringLiteral("\n    ") : QStringLiteral(" "));
                    tables += QStringLiteral("0x%1,").arg(line[x], 8, 16, QLatin1Char('0'));
                }
            }
            tables += QStringLiteral("};\n");
            index += QStringLiteral("    {u%1, %2, %3, %4, %5},\n")
                         .arg(cString(entry.resource))
                         .arg(size)
                         .arg(actual.width())
                         .arg(actual.height())
                         .arg(table);
        }
    }

    QString source =
        QStringLiteral("// Made by corvane_iconbake from the window's SVG icons; do not edit.\n"
                       "#include \"shell/frame/bakedicons.h\"\n\n"
                       "namespace {\n\n");
    source += tables;
    source += QStringLiteral("\n} // namespace\n\n"
                             "const QList<BakedIcons::Picture>& BakedIcons::pictures()\n{\n"
                             "    static const QList<Picture> all = {\n");
    source += index;
    source += QStringLiteral("    };\n    return all;\n}\n");

    QFile output(arguments.at(2));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(source.toUtf8()) < 0 || !output.flush()) {
        std::fprintf(stderr, "corvane_iconbake: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    output.close();

    QString depends = arguments.at(2) + QStringLiteral(":");
    for (const Entry& entry : entries) {
        QString file = entry.file;
        file.replace(QLatin1Char(' '), QLatin1String("\\ "));
        depends += QStringLiteral(" \\\n  ") + file;
    }
    depends += QLatin1Char('\n');
    QFile depfile(arguments.at(3));
    if (!depfile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        depfile.write(depends.toUtf8()) < 0) {
        std::fprintf(stderr, "corvane_iconbake: cannot write %s\n", qPrintable(arguments.at(3)));
        return 1;
    }
    return 0;
}
