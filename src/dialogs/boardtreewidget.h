#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

// What the two board lists share: type rows at the top, board rows under
// them, and a double click on a board row announced with its type and texts.
class BoardTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    BoardTreeWidget(QWidget* parent, const QString& name, const QStringList& headers);

public slots:
    // Appends a type row; nothing is sorted, a repeated name gives a second row.
    void addType(const QString& type);
    // A board row's type, then its texts from the first column on; a type
    // row is not announced.
    void itemDoubleClicked(QTreeWidgetItem* item, int column);

signals:
    void sgDoubleClink(const QStringList& row);

protected:
    // The first row, in pre-order (each row, then its children), whose
    // first column is the text; null when none is.
    QTreeWidgetItem* findRow(const QString& text) const;
    // A missing field reads as an empty text.
    static QString field(const QStringList& fields, qsizetype index);

private:
    QString m_name;
};
