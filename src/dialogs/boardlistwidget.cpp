/*
 * A board tree with seven columns; each board row fills them from the fields that follow the type.
 */
#include "dialogs/boardlistwidget.h"

BoardListWidget::BoardListWidget(QWidget* parent, const QString& name)
    : BoardTreeWidget(parent, name,
                      {QStringLiteral("ID"), QStringLiteral("MCU"), QStringLiteral("Frequency"),
                       QStringLiteral("Flash"), QStringLiteral("RAM"), QStringLiteral("Name"),
                       QStringLiteral("Framework")})
{
}

void BoardListWidget::addItem(const QStringList& fields)
{
    QTreeWidgetItem* type = findRow(field(fields, 0));
    if (!type) {
        return;
    }
    // For fields [type, id, mcu, freq, flash, ram, name, framework], the row goes under the type
    // row and column c shows fields[c + 1].
    auto* row = new QTreeWidgetItem(type, 0);
    for (int column = 0; column < 7; ++column) {
        row->setText(column, field(fields, column + 1));
    }
}
