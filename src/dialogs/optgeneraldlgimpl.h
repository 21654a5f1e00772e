#pragma once

#include "dialogs/optgeneraldlg.h"

#include <QDialog>
#include <QString>

// The General page of the options dialog. Its only value is the language
// box's current text, which the next start of the program reads back.
class OptGeneralDlgImpl : public QDialog, public OptGeneralDlg
{
    Q_OBJECT

public:
    explicit OptGeneralDlgImpl(QWidget* parent = nullptr);
    ~OptGeneralDlgImpl() override;

    // Lists the translations found in the "po" folder, in name order ignoring
    // case; the first becomes current. The folder is looked for beside the
    // program, then in the folder above it, and taken from the working folder
    // only when neither holds one (programFile). The working folder is only
    // read, never changed: later look-ups of the installation folders rely on
    // it. Without a "po" folder the box stays as it was.
    void init();
    // Every item named language becomes current in turn, so the last match wins.
    void setLanguage(const QString& language);
    // The current item's text; "English" when the box is empty.
    QString getLanguage() const;
};
