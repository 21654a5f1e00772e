/*
 * Wraps the include folders form in a dialog that puts text into the editor and reads it back
 * unchanged; validate accepts without checking anything.
 */
#include "dialogs/includesettingdlgimpl.h"

#include <QPlainTextEdit>

IncludeSettingDlgImpl::IncludeSettingDlgImpl(QWidget* parent, const char* name, bool modal,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // A null name keeps the form's default object name.
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}

void IncludeSettingDlgImpl::setText(const QString& text)
{
    if (!text.isEmpty())
        textEditor->setPlainText(text);
}

QString IncludeSettingDlgImpl::getText() const
{
    return textEditor->toPlainText();
}

void IncludeSettingDlgImpl::validate()
{
    accept();
}
