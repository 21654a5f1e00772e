#pragma once

#include "dialogs/includesettingdlg.h"

#include <QDialog>

// Edits the project's include folders, a free text stored as typed.
class IncludeSettingDlgImpl : public QDialog, public IncludeSettingDlg
{
    Q_OBJECT

public:
    explicit IncludeSettingDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                   bool modal = false, Qt::WindowFlags flags = {});

    // An empty text leaves the editor as it is.
    void setText(const QString& text);
    QString getText() const;

public slots:
    void validate();
};
