/*
 * A board tree with six columns; the last one joins every field from the seventh on into one name.
 */
#include "dialogs/boardselectwidget.h"

BoardSelectWidget::BoardSelectWidget(QWidget* parent, const QString& name)
    : BoardTreeWidget(parent, name,
                      {QStringLiteral("ID"), QStringLiteral("MCU"), QStringLiteral("Frequency"),
                       QStringLiteral("Flash"), QStringLiteral("RAM"), QStringLiteral("Name")})
{
}

void BoardSelectWidget::addItem(const QStringList& fields)
{
    QTreeWidgetItem* type = findRow(field(fields, 0));
    if (!type) {
        return;
    }
    auto* row = new QTreeWidgetItem(type, 0);
    for (int column = 0; column < 5; ++column) {
        row->setText(column, field(fields, column + 1));
    }
    // For ["AVR", "uno", "atmega328p", "16MHz", "32KB", "2KB", "Arduino", "Uno"] the loop builds
    // "Arduino Uno ", and simplified drops the trailing blank.
    QString name;
    for (qsizetype i = 6; i < fields.size(); ++i) {
        name += fields.at(i) + QLatin1Char(' ');
    }
    row->setText(5, name.simplified());
}
