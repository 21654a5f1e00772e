/*
 * Serves each icon pixmap from the baked pictures when one exists at the asked size, otherwise
 * from an SVG renderer parsed once on first need. pixmap() caches every result by size and mode in
 * m_pixmaps, and paint() reaches it through pixmap() in device pixels.
 */
#include "shell/frame/svgiconengine.h"

#include "shell/frame/bakedicons.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

SvgIconEngine::SvgIconEngine(const QString& file) : m_file(file) {}

SvgIconEngine::~SvgIconEngine() = default;

QSvgRenderer* SvgIconEngine::renderer()
{
    // m_loaded is set before parsing, so a file that fails is parsed only once; later calls return
    // null without reading it again.
    if (!m_loaded) {
        m_loaded = true;
        auto renderer = std::make_unique<QSvgRenderer>(m_file);
        if (renderer->isValid()) {
            m_renderer = std::move(renderer);
        }
    }
    return m_renderer.get();
}

QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const QImage baked = BakedIcons::picture(m_file, size);
    if (!baked.isNull()) {
        return baked.size();
    }
    QSvgRenderer* drawing = renderer();
    if (!drawing) {
        return {};
    }
    // A drawing with no default size yields a null size as is; otherwise, e.g. 24x16 asked at
    // 32x32 becomes 32x21.
    QSize actual = drawing->defaultSize();
    if (!actual.isNull()) {
        actual.scale(size, Qt::KeepAspectRatio);
    }
    return actual;
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    // State is not in the key, so both states share one entry; e.g. 32x32 Disabled gives
    // "32x32/1".
    const QString key =
        QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(mode));
    const auto cached = m_pixmaps.constFind(key);
    if (cached != m_pixmaps.constEnd()) {
        return *cached;
    }
    QPixmap pixmap;
    const QImage baked = BakedIcons::picture(m_file, size);
    if (!baked.isNull()) {
        pixmap = QPixmap::fromImage(baked);
    } else {
        const QSize actual = actualSize(size, mode, state);
        // An empty size returns a null pixmap that is not cached.
        if (actual.isEmpty()) {
            return {};
        }
        pixmap = QPixmap(actual);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer()->render(&painter);
    }
    // Only a widget application has a style; otherwise every mode gets the Normal picture.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        if (!generated.isNull()) {
            pixmap = generated;
        }
    }
    m_pixmaps.insert(key, pixmap);
    return pixmap;
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state)
{
    QSize size = rect.size();
    if (painter->device()) {
        // A 16x16 rect at ratio 2 asks for a 32x32 pixmap, which is drawn back into the 16x16
        // rect.
        size *= painter->device()->devicePixelRatio();
    }
    painter->drawPixmap(rect, pixmap(size, mode, state));
}

QIconEngine* SvgIconEngine::clone() const
{
    return new SvgIconEngine(m_file);
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("svg");
}

bool SvgIconEngine::isNull()
{
    // Checked once; the optional keeps the answer for later calls.
    if (!m_exists) {
        m_exists = QFile::exists(m_file);
    }
    return !*m_exists;
}
