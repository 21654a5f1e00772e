#pragma once

#include "dialogs/nodecircle.h"
#include "dialogs/statepropertiesdlg.h"

#include <QColor>
#include <QDialog>
#include <QStringList>

class QIntValidator;
class QRegularExpressionValidator;

// Edits a state of a task: name, radius, line width, pen colour and
// description. The caller fills it through the setters, runs the dialog and
// writes the model from circle() on acceptance; OK refuses bad input and
// stays open.
class StatePropertiesDlgImpl : public QDialog, public StatePropertiesDlg
{
    Q_OBJECT

public:
    explicit StatePropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                    bool modal = false, Qt::WindowFlags flags = {});
    ~StatePropertiesDlgImpl() override;

    // Lower-case names the entered name must not take; the caller refills
    // them before every run.
    void setOtherNames(const QStringList& names) { m_otherNames = names; }
    // The name offered with its whole text selected, so that typing
    // replaces it.
    void proposeName(const QString& name);
    void setDescription(const QString& description);
    // The pen colour, shown in the preview; invalid until set.
    void setColour(const QColor& colour);
    // Every field at once, the name proposed as above.
    void setCircle(const NodeCircle& circle);
    NodeCircle circle() const;

public slots:
    void chooseFGColor();
    void validate();

private:
    QStringList m_otherNames;
    QColor m_colour;
    QIntValidator* m_radiusValidator;
    QIntValidator* m_lineWidthValidator;
    QRegularExpressionValidator* m_nameValidator;
};
