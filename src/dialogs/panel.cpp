#include "dialogs/panel.h"

#include "dialogs/findfilesprogress.h"
#include "files/findfiles.h"

#include <QDir>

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
    // The search answers with absolute paths, which hold a relative folder's
    // text only by chance: each row is named from the folder as it was given,
    // so a relative folder lists as an absolute one does.
    const QDir folder(m_folder);
    const QStringList paths = m_finder->find(m_pattern, filter, m_folder);
    for (const QString& path : paths) {
        QString named = m_folder + QLatin1Char('/') + folder.relativeFilePath(path);
        insertItem(named.remove(m_folder, Qt::CaseSensitive));
    }
}

void Panel::find()
{
    find(QString());
}
