#pragma once

#include "dialogs/machinepropertiesdlg.h"

#include <QDialog>
#include <QFont>
#include <QString>

// Edits how a task or the connection machine is drawn and described: the
// state font, the transition font, the arrow type and the description. It
// changes no model data; the caller fills it through the setters, runs it and
// reads the getters to write the machine on acceptance.
class MachinePropertiesDlgImpl : public QDialog, public MachinePropertiesDlg
{
    Q_OBJECT

public:
    explicit MachinePropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false, Qt::WindowFlags flags = {});
    ~MachinePropertiesDlgImpl() override;

    // Plain text both ways: a rich-text guess would turn "a<b" into markup.
    void setDescription(const QString& description);
    QString description() const;
    // Each font is shown by its sample label; the buttons choose others.
    void setStateFont(const QFont& font);
    QFont stateFont() const { return m_stateFont; }
    void setTransFont(const QFont& font);
    QFont transFont() const { return m_transFont; }
    // The row of the sample list.
    void setArrowType(int arrowType);
    int arrowType() const;

public slots:
    void chooseSFont();
    void chooseTFont();
    void addEvent();
    void removeEvent();
    void drawITransClicked();

private:
    QFont m_stateFont;
    QFont m_transFont;
};
