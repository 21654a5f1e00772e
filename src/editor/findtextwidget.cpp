/*
 * Builds the find panel's widgets on a given form and sets their texts. setupUi creates a row of
 * search field, Find button and three option boxes with fixed gaps between them, adds the list of
 * matches below that row, then calls retranslateUi. retranslateUi can be called again later to
 * reset the texts, but only after setupUi, because it writes through the member pointers that
 * setupUi fills.
 */
#include "editor/findtextwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A gap of fixed width and minimum height between items of the option row; the layout it is added
// to takes ownership of it.
QSpacerItem* fixedSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

} // namespace

void FindTextWidget::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("FindTextWidget"));
    form->resize(560, 210);
    form->setMaximumWidth(10000);

    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; it is owned by the vertical layout once it is added to it.
    horizontalLayout = new QHBoxLayout;

    findTextInput = new QLineEdit(form);
    findTextInput->setObjectName(QStringLiteral("findTextInput"));
    findTextInput->setAlignment(Qt::AlignCenter);
    horizontalLayout->addWidget(findTextInput);

    findTextFind = new QPushButton(form);
    findTextFind->setObjectName(QStringLiteral("findTextFind"));
    findTextFind->setMaximumWidth(40);
    horizontalLayout->addWidget(findTextFind);
    horizontalLayout->addItem(fixedSpacer(30));

    cbCaseSensitive = new QCheckBox(form);
    cbCaseSensitive->setObjectName(QStringLiteral("cbCaseSensitive"));
    horizontalLayout->addWidget(cbCaseSensitive);
    horizontalLayout->addItem(fixedSpacer(15));

    cbWholeWords = new QCheckBox(form);
    cbWholeWords->setObjectName(QStringLiteral("cbWholeWords"));
    horizontalLayout->addWidget(cbWholeWords);
    horizontalLayout->addItem(fixedSpacer(15));

    cbCurrentFile = new QCheckBox(form);
    cbCurrentFile->setObjectName(QStringLiteral("cbCurrentFile"));
    horizontalLayout->addWidget(cbCurrentFile);
    horizontalLayout->addItem(fixedSpacer(15));

    verticalLayout->addLayout(horizontalLayout);
    FindTextList = new QListWidget(form);
    FindTextList->setObjectName(QStringLiteral("FindTextList"));
    verticalLayout->addWidget(FindTextList);

    retranslateUi(form);
}

void FindTextWidget::retranslateUi(QWidget* form)
{
    // Looks every text up under the FindTextWidget context, so only translations filed under that
    // name apply.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("FindTextWidget", text);
    };
    form->setWindowTitle(tr("Form"));
    findTextInput->setPlaceholderText(tr("find text"));
    findTextFind->setText(tr("Find"));
    cbCaseSensitive->setText(tr("Case Sensitive"));
    cbWholeWords->setText(tr("Whole Words Only"));
    cbCurrentFile->setText(tr("All Files"));
}
