/*
 * Checks the shell's icon set by name. Each name in iconNames must map to a 24×24 SVG resource
 * under :/images/win/ and render to a partly painted picture that differs from every other icon.
 * Each must draw exactly as a QIcon built straight from the same file, and must match the picture
 * BakedIcons holds for 24×24. Three of the names also serve as bitmap cursors with the hot spot at
 * the centre. The data functions share the name list through addIconNameRows, so each check runs
 * once per icon. The last test asserts nothing about the icons themselves; it saves a sheet of
 * every icon to look at.
 */
#include "shell/frame/bakedicons.h"
#include "shell/frame/icons.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// Every icon the window's actions and cursors name.
const QStringList& iconNames()
{
    // Built once as a function-local static and returned by reference, so every data function, the
    // no-two-alike loop and the sheet see one list in one order; the sheet lays icon i out at
    // column i % 8.
    static const QStringList names = {
        "filenew",    "fileopen",    "filesave",        "fileprint",  "editundo", "editcopy",
        "editpaste",  "edit-select", "transform-move",  "zoom",       "zoomfit",  "zoom-in-3",
        "zoom-out-3", "drawtask",    "drawconnection",  "formatline", "monitor",  "C++",
        "codeformat", "checkerror",  "timer",           "debug",      "load",     "start",
        "pause",      "next",        "nextinstruction", "stepinto",   "stepout",  "reset",
        "build",      "explore"};
    return names;
}

void addIconNameRows()
{
    QTest::addColumn<QString>("name");
    // The row tag is the icon name itself, so a failing row reports which icon broke.
    for (const QString& name : iconNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Counts pixels whose alpha is above zero: a fully transparent image gives 0, and a fully covered
// 24×24 image gives 576.
int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Faint anti-aliased edge pixels count as painted too, since any alpha above zero
            // passes.
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
        }
    }
    return count;
}

} // namespace

class TstIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyIconIsADrawingOfItsOwn_data();
    void everyIconIsADrawingOfItsOwn();
    void modeCursorsAreTheIconsWithTheHotSpotInTheMiddle_data();
    void modeCursorsAreTheIconsWithTheHotSpotInTheMiddle();
    void iconsLookAsQtsOwnSvgIconsDo_data();
    void iconsLookAsQtsOwnSvgIconsDo();
    void bakedPicturesAreTheDrawingsRendered_data();
    void bakedPicturesAreTheDrawingsRendered();
    void missingIconIsNull();
    void sheetOfAllIcons();
};

void TstIcons::everyIconIsADrawingOfItsOwn_data()
{
    addIconNameRows();
}

void TstIcons::everyIconIsADrawingOfItsOwn()
{
    QFETCH(QString, name);
    // The resource path is derived from the name alone, e.g. "zoom" gives ":/images/win/zoom.svg";
    // pinning it keeps the resource layout and Icons::path in step.
    QCOMPARE(Icons::path(name), ":/images/win/" + name + ".svg");
    QVERIFY(QFile::exists(Icons::path(name)));
    QSvgRenderer renderer(Icons::path(name));
    QVERIFY(renderer.isValid());
    // The SVG's own declared size must be 24×24, so rendering at 24 pixels is one to one with the
    // drawing.
    QCOMPARE(renderer.defaultSize(), QSize(24, 24));

    const QImage image = Icons::pixmap(name, 24).toImage();
    // Drawn, but not a filled square.
    const int painted = paintedPixels(image);
    // At least 41 painted pixels rules out an empty or near-empty drawing; fewer than 576 (24 *
    // 24) rules out a solid square. The count is printed on failure to show how far off it was.
    QVERIFY2(painted > 40, qPrintable(QString::number(painted)));
    QVERIFY2(painted < 24 * 24, qPrintable(QString::number(painted)));
    QVERIFY(!Icons::icon(name).isNull());
    QVERIFY(!Icons::icon(name).pixmap(16, 16).isNull());

    // No two icons look alike.
    for (const QString& other : iconNames()) {
        // Every icon's 24-pixel image is compared with every other's, so two files with the same
        // drawing fail under both names.
        if (other != name)
            QVERIFY2(Icons::pixmap(other, 24).toImage() != image, qPrintable(other));
    }
}

void TstIcons::modeCursorsAreTheIconsWithTheHotSpotInTheMiddle_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("zoom") << "zoom";
    QTest::newRow("new object") << "drawtask";
    QTest::newRow("new link") << "drawconnection";
}

void TstIcons::modeCursorsAreTheIconsWithTheHotSpotInTheMiddle()
{
    QFETCH(QString, name);
    // Only the three canvas modes that draw their own cursor are listed as rows.
    const QCursor cursor = Icons::cursor(name);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.pixmap().size(), QSize(24, 24));
    // 12,12 is the centre of the 24×24 pixmap, so a click lands at the middle of the drawing
    // rather than its corner.
    QCOMPARE(cursor.hotSpot(), QPoint(12, 12));
    // The cursor's picture is the icon's 24-pixel pixmap pixel for pixel, not a separate drawing.
    QCOMPARE(cursor.pixmap().toImage(), Icons::pixmap(name, 24).toImage());
}

// The window's icons read their drawing only when first drawn; what they
// draw, at any size and in the derived modes, is what Qt's SVG icon engine
// draws from the same file.
void TstIcons::iconsLookAsQtsOwnSvgIconsDo_data()
{
    // Four rows per icon: Normal at 16 and 24, Disabled at 24, and Selected at a non-square 32×20,
    // which also exercises how actualSize fits a square drawing into a wide box.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    for (const QString& name : iconNames()) {
        QTest::newRow(qPrintable(name + " normal 16"))
            << name << QSize(16, 16) << int(QIcon::Normal);
        QTest::newRow(qPrintable(name + " normal 24"))
            << name << QSize(24, 24) << int(QIcon::Normal);
        QTest::newRow(qPrintable(name + " disabled 24"))
            << name << QSize(24, 24) << int(QIcon::Disabled);
        QTest::newRow(qPrintable(name + " selected 32x20"))
            << name << QSize(32, 20) << int(QIcon::Selected);
    }
}

void TstIcons::iconsLookAsQtsOwnSvgIconsDo()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, mode);
    const QIcon ours = Icons::icon(name);
    // The reference icon is built from the file path alone, so Qt picks the engine for the .svg
    // file.
    const QIcon qts(Icons::path(name));
    QVERIFY(!qts.isNull());
    const auto iconMode = QIcon::Mode(mode);
    // Sizes are compared before pixels so a size mismatch is reported on its own instead of as an
    // image difference.
    QCOMPARE(ours.actualSize(size, iconMode), qts.actualSize(size, iconMode));
    const QImage drawn = ours.pixmap(size, iconMode).toImage();
    QCOMPARE(drawn, qts.pixmap(size, iconMode).toImage());
    // Drawn again from what was kept, the same.
    QCOMPARE(ours.pixmap(size, iconMode).toImage(), drawn);
}

// The tool bar pictures baked at build time are what the run-time rendering
// of the same drawing gives, pixel for pixel, for every icon.
void TstIcons::bakedPicturesAreTheDrawingsRendered_data()
{
    addIconNameRows();
}

void TstIcons::bakedPicturesAreTheDrawingsRendered()
{
    QFETCH(QString, name);
    // The baked picture is looked up by resource path and size.
    const QImage baked = BakedIcons::picture(Icons::path(name), QSize(24, 24));
    QVERIFY(!baked.isNull());
    QCOMPARE(baked, Icons::pixmap(name, 24).toImage());
    // The QIcon at 24×24 hands back the same baked picture, which is what the tool bar draws.
    QCOMPARE(Icons::icon(name).pixmap(24, 24).toImage(), baked);
    // Only the 24×24 size is baked; any other size, such as 24×16, gives a null image rather than
    // a scaled one.
    QVERIFY(BakedIcons::picture(Icons::path(name), QSize(24, 16)).isNull());
}

void TstIcons::missingIconIsNull()
{
    // An unknown name yields a null icon whose pixmaps are null too, so callers can test isNull
    // instead of getting an empty picture.
    const QIcon missing = Icons::icon(QStringLiteral("no-such-icon"));
    QVERIFY(missing.isNull());
    QVERIFY(missing.pixmap(16, 16).isNull());
}

void TstIcons::sheetOfAllIcons()
{
    // One picture of every icon at 24 and 48 pixels, and as the tool bar
    // draws it (the picture baked at build time), to look at.
    const int columns = 8;
    // Rounds up: with 32 names and 8 columns, (32 + 7) / 8 gives 4 rows; 33 names would give 5.
    const int rows = int((iconNames().size() + columns - 1) / columns);
    // Each cell is 110×60: the 24-pixel copy at x+4, the 48-pixel copy at x+30 (ending at 78) and
    // the tool bar copy at x+82 (ending at 106) all fit, and 4 + 48 = 52 stays under 60.
    QImage sheet(columns * 110, rows * 60, QImage::Format_ARGB32);
    // A white ground makes the transparent parts of each icon visible in the saved file.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < iconNames().size(); ++i) {
        const int x = (i % columns) * 110;
        const int y = (i / columns) * 60;
        painter.drawPixmap(x + 4, y + 4, Icons::pixmap(iconNames().at(i), 24));
        painter.drawPixmap(x + 30, y + 4, Icons::pixmap(iconNames().at(i), 48));
        painter.drawPixmap(x + 82, y + 4, Icons::icon(iconNames().at(i)).pixmap(24, 24));
    }
    // The painter is ended before saving so every drawPixmap has reached the image.
    painter.end();
    // mkpath builds the whole directory tree named by CORVANE_PICTURES and also succeeds when it
    // already exists.
    QVERIFY(QDir().mkpath(CORVANE_PICTURES));
    QVERIFY(sheet.save(QStringLiteral(CORVANE_PICTURES "/icons.png")));
}

QTEST_MAIN(TstIcons)
#include "tst_icons.moc"
