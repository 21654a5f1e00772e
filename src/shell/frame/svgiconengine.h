#pragma once

#include <QHash>
#include <QIconEngine>
#include <QString>

#include <memory>
#include <optional>

class QSvgRenderer;

// An icon drawn from an SVG file that reads the file only when the icon is
// first drawn, and reads it once. Qt's own SVG engine parses the file when
// the icon is made and again for each pixmap it renders, which made the
// window's thirty-odd tool bar and menu icons a large part of a start.
// The pictures are the same: the drawing fills the asked size keeping its
// proportions, and a mode other than Normal is derived from the Normal
// pixmap by the style, as Qt's engine does. A file that is not a valid
// drawing gives empty pixmaps. At the sizes the build baked (BakedIcons) the
// Normal pixmap is the baked picture and the file is not read at all.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString& file);
    ~SvgIconEngine() override;

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    // Null when the file is missing; its content is not read for this. The
    // answer is kept: a tool button asks it at each paint.
    bool isNull() override;

private:
    // The parsed drawing, or null when the file is not a valid one.
    QSvgRenderer* renderer();

    QString m_file;
    std::unique_ptr<QSvgRenderer> m_renderer;
    bool m_loaded = false;
    std::optional<bool> m_exists;
    QHash<QString, QPixmap> m_pixmaps;
};
