#pragma once

#include "dialogs/componentpropertiesdlg.h"
#include "dialogs/nodecircle.h"

#include <QColor>
#include <QDialog>
#include <QString>

class Project;
class QIntValidator;

// Edits a task box of the connection view: the state dialog's fields, any
// characters in the name, and the series the task is built for, offered
// from the open project's framework.
class ComponentPropertiesDlgImpl : public QDialog, public ComponentPropertiesDlg
{
    Q_OBJECT

public:
    explicit ComponentPropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                        bool modal = false, Qt::WindowFlags flags = {});
    ~ComponentPropertiesDlgImpl() override;

    // The project whose framework the series list offers; not owned, may be
    // null (only "All" is offered then).
    void setProject(Project* project);
    Project* project() const;

    void setPlatform(const QString& platform);
    QString getPlatform() const;

    // The pen colour, shown in the preview; invalid until set.
    void setColour(const QColor& colour);
    // Every field of the circle at once, the name offered with its whole
    // text selected so that typing replaces it.
    void setCircle(const NodeCircle& circle);
    NodeCircle circle() const;

public slots:
    void chooseFGColor();
    void validate();

private:
    QColor m_colour;
    Project* m_project = nullptr;
    QIntValidator* m_radiusValidator;
    QIntValidator* m_lineWidthValidator;
};
