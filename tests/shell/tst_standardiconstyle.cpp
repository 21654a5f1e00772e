// The application style that keeps its standard icons: the same pictures as
// the style it wraps, for each direction, made once.

#include "shell/frame/standardiconstyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>

namespace {

// Converting to ARGB32 lets pictures from both styles be compared pixel by pixel whatever their
// native formats.
QImage picture(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestStandardIconStyle : public QObject
{
    Q_OBJECT

private slots:
    void samePicturesAsTheWrappedStyle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("rightToLeft");
        const QList<QPair<const char*, QStyle::StandardPixmap>> kinds = {
            {"tool bar extension", QStyle::SP_ToolBarHorizontalExtensionButton},
            {"dock float", QStyle::SP_TitleBarNormalButton},
            {"dock close", QStyle::SP_TitleBarCloseButton},
            {"arrow back", QStyle::SP_ArrowBack},
            {"arrow forward", QStyle::SP_ArrowForward},
            {"media play", QStyle::SP_MediaPlay},
        };
        // Six kinds in two directions each give twelve rows; the kind travels as an int.
        for (const auto& kind : kinds) {
            QTest::newRow(qPrintable(QStringLiteral("%1 ltr").arg(kind.first)))
                << int(kind.second) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 rtl").arg(kind.first)))
                << int(kind.second) << true;
        }
    }

    // Asked in both directions in turn, with an option and without, the
    // kept icon is the one the wrapped style makes for that request; a
    // second request gets the kept one.
    void samePicturesAsTheWrappedStyle()
    {
        QFETCH(int, kind);
        QFETCH(bool, rightToLeft);
        const auto pixmap = QStyle::StandardPixmap(kind);
        const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        const Qt::LayoutDirection other = rightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
        // The style under test wraps fusion; plain is an unwrapped fusion kept as the reference.
        StandardIconStyle style(QStringLiteral("fusion"));
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));

        QStyleOption otherOption;
        otherOption.direction = other;
        // The other direction is asked first, so the icon kept for this direction must not be
        // taken from that request.
        style.standardIcon(pixmap, &otherOption, nullptr);

        QStyleOption option;
        option.direction = direction;
        const QIcon icon = style.standardIcon(pixmap, &option, nullptr);
        const QIcon expected = plain->standardIcon(pixmap, &option, nullptr);
        for (int size : {16, 32}) {
            QCOMPARE(picture(icon, size), picture(expected, size));
        }
        // An equal cacheKey shows the kept icon came back rather than a new one.
        QCOMPARE(style.standardIcon(pixmap, &option, nullptr).cacheKey(), icon.cacheKey());
        // Without an option the wrapped style follows the application's
        // direction, whatever the widget's.
        QWidget widget;
        widget.setLayoutDirection(other);
        // The widget and the application are set to opposite directions; the application is reset
        // to LeftToRight afterwards so later rows start from the default.
        QGuiApplication::setLayoutDirection(direction);
        const QIcon throughWidget = style.standardIcon(pixmap, nullptr, &widget);
        const QIcon plainThroughWidget = plain->standardIcon(pixmap, nullptr, &widget);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(throughWidget.cacheKey(), icon.cacheKey());
        QCOMPARE(picture(throughWidget, 16), picture(plainThroughWidget, 16));
    }

    void polishingMakesTheIconsAgain()
    {
        StandardIconStyle style(QStringLiteral("fusion"));
        const QIcon first = style.standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, nullptr);
        QCOMPARE(style.standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, nullptr).cacheKey(),
                 first.cacheKey());
        // Polishing the application must drop the kept icons, so the next request gets a new
        // cacheKey.
        style.polish(qApp);
        QVERIFY(style.standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, nullptr).cacheKey() !=
                first.cacheKey());
    }
};

QTEST_MAIN(TestStandardIconStyle)
#include "tst_standardiconstyle.moc"
