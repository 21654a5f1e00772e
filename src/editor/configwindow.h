#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QVBoxLayout;
class SlidersGroup;

// The Task Configure window: a row per configurable variable; OK is enabled
// by the first change of a row.
class ConfigWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // A row offering choices that starts at value; a value that is none of
    // them starts with no choice.
    void addRow(const QStringList& choices, const QString& value, const QString& caption);

    QList<SlidersGroup*> rows;
    QVBoxLayout* rowsLayout = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

public slots:
    void valueChanged();
};
