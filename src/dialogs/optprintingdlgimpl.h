#pragma once

#include "dialogs/optprintingdlg.h"

#include <QDialog>

class Options;

// The Printing page of the options dialog; OK takes its copy over.
class OptPrintingDlgImpl : public QDialog, public OptPrintingDlg
{
    Q_OBJECT

public:
    explicit OptPrintingDlgImpl(QWidget* parent = nullptr);
    ~OptPrintingDlgImpl() override;

    void init(const Options* options);

    bool printHeader = false;

public slots:
    void printHeaderClicked();
};
