/*
 * Fills the General page's language box from the translation files and reads the chosen language
 * back. init must run before setLanguage, because setLanguage only picks among items already in
 * the box. getLanguage falls back to a fixed name when the box is empty.
 */
#include "dialogs/optgeneraldlgimpl.h"

#include "dialogs/dialogslog.h"
#include "files/folders.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>

OptGeneralDlgImpl::OptGeneralDlgImpl(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}

OptGeneralDlgImpl::~OptGeneralDlgImpl() = default;

void OptGeneralDlgImpl::init()
{
    const QDir folder(programFile(QStringLiteral("po")));
    if (!folder.exists()) {
        qCDebug(lcDialogs, "po folder not set!");
        return;
    }
    const QStringList entries =
        folder.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The box is cleared only after the folder is found, so its old items stay when there is none.
    cmb_language->clear();
    QStringList names;
    for (const QString& entry : entries)
        names.append(entry.chopped(3));
    cmb_language->addItems(names);
}

void OptGeneralDlgImpl::setLanguage(const QString& language)
{
    for (int i = 0; i < cmb_language->count(); ++i) {
        if (cmb_language->itemText(i) == language)
            cmb_language->setCurrentIndex(i);
    }
}

QString OptGeneralDlgImpl::getLanguage() const
{
    if (cmb_language->count() == 0)
        return QStringLiteral("English");
    return cmb_language->currentText();
}
