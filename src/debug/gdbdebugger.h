#pragma once

#include <QDialog>

class Options;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The J-Link GDB server settings: speed, port, server program and SWO frequency. OK is
// taken only for an executable J-Link GDB server and a four-digit port; otherwise the dialog
// stays open and says why.
class GdbDebugger : public QDialog
{
    Q_OBJECT

public:
    explicit GdbDebugger(QWidget* parent = nullptr);

    // Shows the settings, runs the dialog through the dialog runner and keeps what was
    // accepted; true when it was.
    static bool edit(Options& options, QWidget* parent);

    QComboBox* boxSpeed;
    QLineEdit* linePort;
    QLineEdit* lineUrl;
    QPushButton* btBrowse;
    QLineEdit* lineFrequency;
    QLabel* refusal;

private slots:
    void browseClick();
    void valid();
};
