#pragma once

#include "dialogs/statepropertiesdlg.h"

#include <QColor>
#include <QDialog>
#include <QStringList>

class QIntValidator;
class QRegularExpressionValidator;

// Edits a state of a task: name, radius, line width, pen colour and
// description. The caller fills the widgets and members, runs the dialog and
// writes the model on acceptance; OK refuses bad input and stays open.
class StatePropertiesDlgImpl : public QDialog, public StatePropertiesDlg
{
    Q_OBJECT

public:
    explicit StatePropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                    bool modal = false, Qt::WindowFlags flags = {});
    ~StatePropertiesDlgImpl() override;

    // Lower-case names the entered name must not take; the caller refills
    // it before every run.
    QStringList otherNames;
    // The pen colour, shown in lb_colorpreview; invalid until set.
    QColor color;

public slots:
    void chooseFGColor();
    void validate();

private:
    QIntValidator* m_radiusValidator;
    QIntValidator* m_lineWidthValidator;
    QRegularExpressionValidator* m_nameValidator;
};
