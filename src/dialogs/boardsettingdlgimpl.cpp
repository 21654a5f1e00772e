/*
 * Links the board settings form to the setting string. setSettings reads the string into the
 * fields, getSettings writes the fields back into one string, and items of unknown keys pass
 * through unchanged in m_others. validate accepts whatever is typed.
 */
#include "dialogs/boardsettingdlgimpl.h"

#include "dialogs/formparts.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QString fieldText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    return static_cast<const QComboBox*>(field)->currentText();
}

void setFieldText(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else
        static_cast<QComboBox*>(field)->setEditText(text);
}

} // namespace

BoardSettingDlgImpl::BoardSettingDlgImpl(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags, const PortLister& ports)
    : QDialog(parent, flags)
{
    setupUi(this);
    prepareDialog(this, name, modal);
    if (ports) {
        for (const QPair<QString, QString>& port : ports())
            cb_upload_port->addItem(port.second);
    }
    // Adding items makes the combo box show the first one; clearing the edit text leaves the port
    // empty until the user picks or types one.
    cb_upload_port->setEditText(QString());
}

void BoardSettingDlgImpl::setSettings(const QString& text)
{
    if (text.isEmpty())
        return;
    const BoardSettings settings = BoardSettings::read(text);
    const QList<QWidget*> all = fields();
    // Only the keys the text names change their field.
    const QStringList items = text.split(u',');
    for (int i = 0; i < all.size(); ++i) {
        const QString prefix = BoardSettings::keys().at(i) + u'=';
        // For example, "board=uno,upload_speed=115200" changes only the board and upload speed
        // fields; "board=" still counts as named and clears its field.
        const bool named = std::any_of(items.begin(), items.end(), [&prefix](const QString& item) {
            return item.startsWith(prefix);
        });
        if (named)
            setFieldText(all.at(i), settings.values.at(i));
    }
    m_others = settings.others;
}

QString BoardSettingDlgImpl::getSettings() const
{
    BoardSettings settings;
    const QList<QWidget*> all = fields();
    // An empty field writes no item, because BoardSettings::text skips empty values.
    for (int i = 0; i < all.size(); ++i)
        settings.values[i] = fieldText(all.at(i));
    settings.others = m_others;
    return settings.text();
}

void BoardSettingDlgImpl::validate()
{
    accept();
}
