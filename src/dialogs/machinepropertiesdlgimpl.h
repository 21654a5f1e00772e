#pragma once

#include "dialogs/machinepropertiesdlg.h"

#include <QDialog>
#include <QFont>

// Edits how a task or the connection machine is drawn and described: the
// state font, the transition font, the arrow type (the current row of
// lbox_arrowtype) and the description. It changes no model data; the caller
// fills it, runs it and writes the machine on acceptance.
class MachinePropertiesDlgImpl : public QDialog, public MachinePropertiesDlg
{
    Q_OBJECT

public:
    explicit MachinePropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false, Qt::WindowFlags flags = {});
    ~MachinePropertiesDlgImpl() override;

    QFont stateFont;
    QFont transFont;

public slots:
    void chooseSFont();
    void chooseTFont();
    void addEvent();
    void removeEvent();
    void drawITransClicked();
};
