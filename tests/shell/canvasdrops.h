#pragma once

#include "diagram/drawarea.h"
#include "files/librarypayload.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

// A drag as the desktop or a library list would bring it to the canvas:
// what the canvas answered at drag enter and at the drop.
struct DropAnswer
{
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline std::unique_ptr<QMimeData> urlData(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

inline std::unique_ptr<QMimeData> libraryData(const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(LibraryPayload::mimeType(), LibraryPayload::write(path));
    return data;
}

// Sends the drag enter and, as a user who lets go anyway, the drop.
inline DropAnswer dropOnCanvas(DrawArea* canvas, const QMimeData* data, const QPoint& pixel)
{
    DropAnswer answer;
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(pixel, offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    answer.entered = enter.isAccepted();
    QDropEvent drop(QPointF(pixel), offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &drop);
    answer.dropped = drop.isAccepted();
    answer.action = drop.dropAction();
    return answer;
}

inline DropAnswer dropFileOnCanvas(DrawArea* canvas, const QString& path, const QPoint& pixel)
{
    const std::unique_ptr<QMimeData> data = urlData({QUrl::fromLocalFile(path)});
    return dropOnCanvas(canvas, data.get(), pixel);
}
