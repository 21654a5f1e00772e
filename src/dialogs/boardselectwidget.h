#pragma once

#include "dialogs/boardtreewidget.h"

// Boards grouped by type, six columns: "ID", "MCU", "Frequency", "Flash",
// "RAM", "Name"; the name comes as words and is shown joined.
class BoardSelectWidget : public BoardTreeWidget
{
    Q_OBJECT

public:
    // The name is kept and not used.
    explicit BoardSelectWidget(QWidget* parent = nullptr, const QString& name = QString());

public slots:
    // fields: the type, five column texts (missing ones empty), then the
    // words of the name, joined by single blanks with runs of whitespace
    // made one. Nothing is added when no row has the type's name.
    void addItem(const QStringList& fields);
};
