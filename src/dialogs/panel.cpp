#include "dialogs/panel.h"

#include "dialogs/findfilesprogress.h"
#include "files/findfiles.h"

Panel::Panel(QWidget* parent, const QString& header, const QString& folder, const QString& pattern,
             const QString& text)
    : QTreeWidget(parent), m_finder(new FindFiles(this)), m_folder(folder), m_text(text),
      m_pattern(pattern)
{
    FindFilesProgress::attach(m_finder, parent ? parent : this);
    setColumnCount(1);
    setHeaderLabels({header});
    find();
}

FindFiles* Panel::finder() const
{
    return m_finder;
}

void Panel::insertItem(const QString& fileName)
{
    addTopLevelItem(new QTreeWidgetItem(QStringList{fileName}));
}

void Panel::find(const QString& filter)
{
    clear();
    const QStringList paths = m_finder->find(m_pattern, filter, m_folder);
    for (QString path : paths) {
        insertItem(path.remove(m_folder, Qt::CaseSensitive));
    }
}

void Panel::find()
{
    find(QString());
}
