#include "dialogs/embeddedpagekeys.h"

#include <QDialog>
#include <QKeyEvent>

EmbeddedPageKeys::EmbeddedPageKeys(QObject* parent) : QObject(parent) {}

void EmbeddedPageKeys::watch(QDialog* page)
{
    if (page)
        page->installEventFilter(this);
}

bool EmbeddedPageKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* page = qobject_cast<QDialog*>(watched);
    // A page shown on its own is a dialog of its own and keeps its keys.
    if (!page || page->isWindow())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Ignored and taken from the page: the event goes on to the page's
        // parents, up to the dialog that holds it.
        key->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
