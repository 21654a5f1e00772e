#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>

class MyTreeWidget;
class Project;
class QTreeWidgetItem;
class SourceFilesHost;

// The two trees of the board project's sources shown with the code view:
// "Source Files" opens a file in the code editor (a task's source editable,
// read back into the task; other files read-only), "View Source Files" opens
// one in the source viewer while the debugger runs. The trees are asked for
// when they are filled, since their docks make them at first use; whoever
// makes a tree connects its itemClicked to the slot for it.
class SourceTrees : public QObject
{
    Q_OBJECT

public:
    using TreeAccess = std::function<MyTreeWidget*()>;

    SourceTrees(SourceFilesHost* host, TreeAccess editTree, TreeAccess readTree,
                QObject* parent = nullptr);

    // The folder of the generated sources beside the project file.
    static QString generatedFolder();

public slots:
    // Rebuilds both trees; run on each entry into the code view.
    void updateFileEditExplore();
    void fileEditTreeChanged(QTreeWidgetItem* item, int column);
    void fileReadTreeChanged(QTreeWidgetItem* item, int column);

private:
    void addToBoth(const QString& path);
    // A folder item only opens or closes; true when item is one.
    static bool toggleFolder(QTreeWidgetItem* item);
    bool inTaskCodeView() const;
    // True when text names a live task box's entry; the source item map is
    // filled only when the editor shows the code view.
    static bool isTaskEntry(Project* project, const QString& text);

    SourceFilesHost* m_host;
    TreeAccess m_editTree;
    TreeAccess m_readTree;
};
