#pragma once

#include "dialogs/codeentryform.h"

#include <QDialog>
#include <QStringList>

// What the block, timer and global-type dialogs share: the editor holds
// the text, "OK" accepts what the dialog's rule admits, "Cancel" rejects.
class CodeEntryDialog : public QDialog, public CodeEntryForm
{
    Q_OBJECT

public:
    void setCode(const QString& code);
    QString getCode() const;
    void setCompletionWords(const QStringList& words);

public slots:
    // Accepts when the text passes the dialog's rule; else the dialog stays
    // open with the text as typed, without a message.
    void validate();

protected:
    CodeEntryDialog(QWidget* parent, const CodeEditorMaker& maker, bool withFormat,
                    bool (*admits)(const QString& text));

private:
    bool (*m_admits)(const QString& text);
};
