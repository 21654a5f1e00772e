#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;

// Picks the event that labels a transition from the task's event names.
// It knows nothing of the model: the caller passes the names and reads the
// chosen one back.
class TransitionProperties : public QDialog
{
    Q_OBJECT

public:
    explicit TransitionProperties(QWidget* parent = nullptr);
    ~TransitionProperties() override;

    // Offers the names of a comma-separated text, each exactly as written
    // (empty pieces and blanks kept). An empty text leaves the offer as it
    // was.
    void setEvents(const QString& events);
    // The same for names already split; an empty list leaves the offer.
    void setEvents(const QStringList& events);
    void setCurrentEvent(int index);
    // The chosen name; empty when nothing is offered.
    QString getEvent() const;

    QGridLayout* gridLayout = nullptr;
    QSplitter* splitter = nullptr;
    QLabel* TextLabel6 = nullptr;
    QComboBox* le_input = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* PushButton19 = nullptr;
    QPushButton* PushButton20 = nullptr;

public slots:
    void validate();

private:
    void retranslateUi();
};
