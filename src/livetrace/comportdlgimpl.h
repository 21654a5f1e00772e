#pragma once

#include "trace/tracelinkparts.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// The serial port dialog of the trace link: the port among those present
// now and the baud rate. It keeps nothing itself; the caller selects the
// last choice before running it and reads the new one after OK.
class ComportDlgImpl : public QDialog
{
    Q_OBJECT

public:
    // The ports are those the links find.
    explicit ComportDlgImpl(TraceLinkSource links, QWidget* parent = nullptr);

    // Lists the ports present now, by their path.
    void refreshPorts();
    // The first entry with this text becomes current, else entry 0.
    void selectPort(const QString& port);
    void selectRate(const QString& rate);
    QString selectedPort() const;
    QString selectedRate() const;

    QComboBox* selPort = nullptr;
    QComboBox* selRate = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

public slots:
    void validate();

private:
    TraceLinkSource m_links;
    void buildForm();
};
