/*
 * Builds a file picker from a folder combo, a name combo and a result tree, and keeps the tree in
 * step with both through update. Changing either combo reruns the search. browse adds a chosen
 * folder to the folder combo and selects it. OK, or activating a row, stores the folder plus the
 * file name in selectedFile and accepts. OK is enabled only while at least one file matches.
 */
#include "dialogs/findfiledialog.h"

#include "dialogs/dialogrunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FindFileDialog::FindFileDialog(QWidget* parent, const QStringList& names, const QString& folder,
                               const QString& title)
    : QDialog(parent)
{
    fileTree = new QTreeWidget(this);
    fileTree->setColumnCount(1);
    fileTree->setHeaderLabels(QStringList{tr("Matching Files")});
    fileTree->setRootIsDecorated(false);
    fileTree->setSelectionMode(QAbstractItemView::SingleSelection);

    folderBox = new QComboBox(this);
    folderBox->setEditable(false);
    folderBox->setMinimumContentsLength(30);
    folderBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    folderBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An empty folder falls back to the current directory. The path is shown with native
    // separators, and QDir reads it back from that text.
    folderBox->addItem(QDir::toNativeSeparators(folder.isEmpty() ? QDir::currentPath() : folder));

    nameBox = new QComboBox(this);
    nameBox->setEditable(false);
    nameBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Only the given names can be chosen, since the combo is not editable.
    nameBox->addItems(names);

    folderLabel = new QLabel(tr("Search in:"), this);
    nameLabel = new QLabel(tr("File name (including wildcards):"), this);
    buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    browseButton = new QToolButton(this);
    browseButton->setText(tr("..."));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameBox);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderBox);
    folderRow->addWidget(browseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(folderRow);
    layout->addWidget(fileTree);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(browseButton, &QToolButton::clicked, this, &FindFileDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, qOverload<>(&FindFileDialog::okFile));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fileTree, &QTreeWidget::itemActivated, this,
            qOverload<QTreeWidgetItem*>(&FindFileDialog::okFile));
    // The folder combo got its first entry above, before this connection, so that index change ran
    // no search.
    connect(folderBox, &QComboBox::currentIndexChanged, this, &FindFileDialog::update);

    resize(480, 320);
    // Runs the first search by hand. The index change from addItems above came before nameBox was
    // connected.
    update();
    connect(nameBox, &QComboBox::currentIndexChanged, this, &FindFileDialog::update);
    setWindowTitle(title.isEmpty() ? tr("find file") : title);
}

void FindFileDialog::browse()
{
    const QString folder =
        DialogRunner::getExistingDirectory(this, tr("Select Directory"), folderBox->currentText());
    if (folder.isEmpty()) {
        return;
    }
    // Each browse adds a row, even for a folder already listed.
    folderBox->addItem(QDir::toNativeSeparators(folder));
    // Setting the index runs the search through the index change.
    folderBox->setCurrentIndex(folderBox->count() - 1);
}

void FindFileDialog::okFile(QTreeWidgetItem* item)
{
    if (!item) {
        return;
    }
    // Joins the shown folder text with QDir::separator(), which is native like the text itself.
    selectedFile = folderBox->currentText() + QDir::separator() + item->text(0);
    accept();
}

void FindFileDialog::okFile()
{
    // Uses the current row, which update sets to the first match.
    okFile(fileTree->currentItem());
}

void FindFileDialog::update()
{
    // Whole names, case-sensitive, by prefix: a backup "name.bak" matches too.
    const QRegularExpression pattern = QRegularExpression::fromWildcard(
        QString(nameBox->currentText() + QLatin1Char('*')), Qt::CaseSensitive);
    // Symbolic links are left out and the order is as the file system gives it. A folder that does
    // not exist yields an empty list and so an empty tree.
    const QStringList files =
        QDir(folderBox->currentText()).entryList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    fileTree->clear();
    for (const QString& name : files) {
        // Example: the name "main.c" becomes the wildcard "main.c*", which matches main.c and
        // main.c.bak but not Main.c.
        if (pattern.match(name).hasMatch()) {
            new QTreeWidgetItem(fileTree, QStringList{name});
        }
    }
    if (fileTree->topLevelItemCount() > 0) {
        fileTree->setCurrentItem(fileTree->topLevelItem(0));
    }
    // Keeps OK from accepting with no row to take a file from.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(fileTree->topLevelItemCount() > 0);
}
