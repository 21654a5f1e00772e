#pragma once

#include <QGroupBox>
#include <QString>

class QComboBox;
class QLabel;

// One row of the Task Configure window: a variable's name and the constants
// it may start with.
class SlidersGroup : public QGroupBox
{
    Q_OBJECT

public:
    // The orientation is not used: a row always runs left to right.
    SlidersGroup(int orientation, const QString& title, QWidget* parent = nullptr);

signals:
    void valueChanged();

public slots:
    // Selects the first constant equal to value; otherwise the choice stays.
    void setValue(const QString& value);
    QString getValue();
    QComboBox* getBox();
    void setCaption(const QString& caption);

private:
    QLabel* m_caption;
    QComboBox* m_box;
};
