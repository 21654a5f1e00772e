#include "livetrace/comportdlgimpl.h"

#include "trace/tracelinkparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString formText(const char* text)
{
    return QCoreApplication::translate("ComportDlg", text);
}

void selectText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else if (box->count() > 0) {
        box->setCurrentIndex(0);
    }
}
} // namespace

ComportDlgImpl::ComportDlgImpl(TraceLinkSource links, QWidget* parent)
    : QDialog(parent), m_links(std::move(links))
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    for (const char* rate : {"4800", "9600", "19200", "38400", "57600", "115200"}) {
        selRate->addItem(QLatin1String(rate));
    }
}

void ComportDlgImpl::buildForm()
{
    setObjectName(QStringLiteral("ComportDlg"));
    setWindowTitle(formText("Serial Port"));
    resize(323, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    auto* portGrid = new QGridLayout();
    portGrid->setSpacing(6);
    auto* portLabel = new QLabel(formText("Serial Port"), this);
    portLabel->setObjectName(QStringLiteral("TextLabel6"));
    portLabel->setAlignment(Qt::AlignCenter);
    portLabel->setWordWrap(false);
    selPort = new QComboBox(this);
    selPort->setObjectName(QStringLiteral("selPort"));
    portGrid->addWidget(portLabel, 0, 0);
    portGrid->addWidget(selPort, 0, 1);
    layout->addLayout(portGrid);

    auto* rateRow = new QHBoxLayout();
    rateRow->setSpacing(6);
    auto* rateLabel = new QLabel(formText("Baud Rate"), this);
    rateLabel->setObjectName(QStringLiteral("label"));
    rateLabel->setAlignment(Qt::AlignCenter);
    selRate = new QComboBox(this);
    selRate->setObjectName(QStringLiteral("selRate"));
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(selRate);
    layout->addLayout(rateRow);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("_2"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    okButton = new QPushButton(formText("OK"), this);
    okButton->setObjectName(QStringLiteral("PushButton19"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(formText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("PushButton20"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &ComportDlgImpl::validate);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ComportDlgImpl::validate()
{
    accept();
}

void ComportDlgImpl::refreshPorts()
{
    selPort->clear();
    const QList<SerialPortList::Entry> ports = presentSerialPorts(m_links);
    for (const SerialPortList::Entry& entry : ports) {
        selPort->addItem(entry.port);
    }
}

void ComportDlgImpl::selectPort(const QString& port)
{
    selectText(selPort, port);
}

void ComportDlgImpl::selectRate(const QString& rate)
{
    selectText(selRate, rate);
}

QString ComportDlgImpl::selectedPort() const
{
    return selPort->currentText();
}

QString ComportDlgImpl::selectedRate() const
{
    return selRate->currentText();
}
