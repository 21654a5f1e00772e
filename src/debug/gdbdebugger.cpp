/*
 * Builds the GDB server settings dialog in code and checks it before it may close. The constructor
 * lays out interface, speed, port, server program and SWO frequency fields in a grid, with a red
 * refusal label under them. OK goes to valid, which accepts only when both the program and the
 * port pass its checks. edit is the way in: it loads Options into a fresh dialog, runs it through
 * DialogRunner and writes the fields back only when the dialog was accepted.
 */
#include "debug/gdbdebugger.h"

#include "dialogs/dialogrunner.h"
#include "files/options.h"
#include "gdb/servercommandline.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GdbDebugger::GdbDebugger(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("gdbDebugger"));
    setWindowTitle(tr("Jlink"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(640, 255);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(tr("jlink gdb server"), this);
    group->setObjectName(QStringLiteral("groupBox_2"));
    auto* grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    // Makes each label a child of the group box with the given object name; labels sit in column
    // 0, fields in column 2 and the browse button in column 3.
    const auto label = [group](const QString& text, const char* name) {
        auto* widget = new QLabel(text, group);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    grid->addWidget(label(tr("Target Interface"), "label_2"), 0, 0);
    auto* interfaceLine = new QLineEdit(QStringLiteral("SWD"), group);
    interfaceLine->setObjectName(QStringLiteral("lineEdit"));
    // The interface is fixed: the field only shows SWD and cannot be edited.
    interfaceLine->setEnabled(false);
    grid->addWidget(interfaceLine, 0, 2);
    grid->addWidget(label(tr("Interface Speed(KHz)"), "label_3"), 1, 0);
    boxSpeed = new QComboBox(group);
    boxSpeed->setObjectName(QStringLiteral("boxSpeed"));
    // With no stored speed the first item is shown; edit may rename the current item to a speed
    // that is not in this list.
    boxSpeed->addItems({"4000", "1000", "2000", "4800", "6000", "8000"});
    grid->addWidget(boxSpeed, 1, 2);
    grid->addWidget(label(tr("Server Port"), "label_4"), 2, 0);
    linePort = new QLineEdit(group);
    linePort->setObjectName(QStringLiteral("linePort"));
    // The mask takes only digits, at most four; the digit count is checked again in valid before
    // OK is taken.
    linePort->setInputMask(QStringLiteral("9999; "));
    linePort->setText(QStringLiteral("2331"));
    grid->addWidget(linePort, 2, 2);
    grid->addWidget(label(tr("Sever Executable"), "label_5"), 3, 0);
    lineUrl = new QLineEdit(group);
    lineUrl->setObjectName(QStringLiteral("lineUrl"));
    grid->addWidget(lineUrl, 3, 2);
    btBrowse = new QPushButton(tr("Browse"), group);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    grid->addWidget(btBrowse, 3, 3);
    grid->addWidget(label(tr("SWO Frequency(Port 0)"), "label"), 4, 0);
    lineFrequency = new QLineEdit(group);
    lineFrequency->setObjectName(QStringLiteral("lineFrequency"));
    // Up to five digits; valid does not look at this field.
    lineFrequency->setInputMask(QStringLiteral("00000; "));
    lineFrequency->setText(QStringLiteral("64000"));
    grid->addWidget(lineFrequency, 4, 2);
    // Empty until valid finds a reason to refuse; it spans all four columns under the fields.
    refusal = new QLabel(group);
    refusal->setObjectName(QStringLiteral("refusal"));
    refusal->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(refusal, 5, 0, 1, 4);
    verticalLayout->addWidget(group);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK does not close the dialog directly: valid decides whether to accept.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &GdbDebugger::valid);
    connect(btBrowse, &QPushButton::clicked, this, &GdbDebugger::browseClick);
}

void GdbDebugger::browseClick()
{
    // The file dialog starts in the current program's folder when the field holds a path whose
    // folder exists, else in the home folder; a cancelled dialog leaves the field as it was.
    const QFileInfo current(lineUrl->text());
    const QString start = !lineUrl->text().isEmpty() && current.absoluteDir().exists()
                              ? current.absolutePath()
                              : QDir::homePath();
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Select Jlink Server"), start, tr("All files (*)"));
    if (!chosen.isEmpty())
        lineUrl->setText(chosen);
}

void GdbDebugger::valid()
{
    // The program check comes first and its reason wins; the port is checked only when the program
    // passes, and every OK press replaces the label text, clearing an old reason once both pass.
    QString reason = ServerCommandLine::programRefusal(lineUrl->text());
    if (reason.isEmpty() && linePort->text().size() != 4)
        reason = tr("The port needs four digits.");
    refusal->setText(reason);
    if (reason.isEmpty())
        accept();
}

// Works on a dialog on the stack, so nothing of it outlives the call; Options changes only after
// acceptance.
bool GdbDebugger::edit(Options& options, QWidget* parent)
{
    GdbDebugger dialog(parent);
    // The stored setting is turned into a program path, which is shown only when that file exists,
    // so a path to a missing file leaves the field empty.
    const QString path = ServerCommandLine::programFromSetting(options.jlinkUrl);
    if (!path.isEmpty() && QFileInfo::exists(path))
        dialog.lineUrl->setText(path);
    // A stored speed found exactly in the list is selected; one not in it replaces the text of the
    // current item, the first on a fresh dialog, so "3000" would replace "4000" and be returned by
    // currentText.
    if (!options.jlinkSpeed.isEmpty()) {
        const int index = dialog.boxSpeed->findText(options.jlinkSpeed, Qt::MatchExactly);
        if (index >= 0)
            dialog.boxSpeed->setCurrentIndex(index);
        else
            dialog.boxSpeed->setItemText(dialog.boxSpeed->currentIndex(), options.jlinkSpeed);
    }
    // An empty stored port or frequency keeps the constructor's 2331 or 64000.
    if (!options.jlinkPort.isEmpty())
        dialog.linePort->setText(options.jlinkPort);
    if (!options.jlinkFrequency.isEmpty())
        dialog.lineFrequency->setText(options.jlinkFrequency);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return false;
    // The program is stored through settingFromProgram rather than as typed.
    options.jlinkUrl = ServerCommandLine::settingFromProgram(dialog.lineUrl->text());
    options.jlinkSpeed = dialog.boxSpeed->currentText();
    options.jlinkPort = dialog.linePort->text();
    options.jlinkFrequency = dialog.lineFrequency->text();
    return true;
}
