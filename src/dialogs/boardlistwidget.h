#pragma once

#include "dialogs/boardtreewidget.h"

// Boards grouped by type, seven columns: "ID", "MCU", "Frequency", "Flash",
// "RAM", "Name", "Framework".
class BoardListWidget : public BoardTreeWidget
{
    Q_OBJECT

public:
    // The name is kept and not used.
    explicit BoardListWidget(QWidget* parent = nullptr, const QString& name = QString());

public slots:
    // fields: the type, then the seven column texts (missing ones empty).
    // Nothing is added when no row has the type's name.
    void addItem(const QStringList& fields);
};
