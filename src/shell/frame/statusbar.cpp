/*
 * Builds the window's six centred status labels, names each one and lays them out by stretch, then
 * turns numbers into label text. A negative count, zoom or coordinate clears its label instead of
 * showing a number.
 */
#include "shell/frame/statusbar.h"

#include <QLabel>

namespace {

// An empty tip sets no tool tip. Only the position, message and board labels take labelFont; the
// others keep the bar's font.
QLabel* newLabel(QStatusBar* bar, const QString& toolTip, bool ownFont)
{
    auto* label = new QLabel(bar);
    label->setAlignment(Qt::AlignCenter);
    if (!toolTip.isEmpty())
        label->setToolTip(toolTip);
    if (ownFont)
        label->setFont(StatusBar::labelFont());
    return label;
}

} // namespace

StatusBar::StatusBar(QWidget* parent, const char* name) : QStatusBar(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_countLabel = newLabel(this, tr("selected items"), false);
    m_zoomLabel = newLabel(this, tr("zoom"), false);
    m_positionLabel = newLabel(this, tr("position x and y"), true);
    m_serialLabel = newLabel(this, tr("serial monitor port and rate"), false);
    m_messageLabel = newLabel(this, QString(), true);
    m_boardLabel = newLabel(this, QString(), true);

    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_positionLabel->setObjectName(QStringLiteral("positionLabel"));
    m_serialLabel->setObjectName(QStringLiteral("serialLabel"));
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_boardLabel->setObjectName(QStringLiteral("boardLabel"));

    // The stretch factors share the width: the message label gets 18 of 27 parts, two thirds of
    // the bar.
    addWidget(m_messageLabel, 18);
    addWidget(m_positionLabel, 2);
    addWidget(m_zoomLabel, 1);
    addWidget(m_countLabel, 1);
    addWidget(m_boardLabel, 3);
    addWidget(m_serialLabel, 2);
    setStyleSheet(QStringLiteral("QStatusBar{text-align: center}"));
}

StatusBar::~StatusBar() = default;

QFont StatusBar::labelFont()
{
    QFont font(QStringLiteral("Arial"), 11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int StatusBar::zoomPercent(double factor)
{
    // Adding 0.5 before truncating rounds a positive factor to the nearest percent: 0.875 gives
    // 87.5 + 0.5 = 88.
    return int(factor * 100.0 + 0.5);
}

void StatusBar::setZoom(int percent)
{
    m_zoomLabel->setText(percent >= 0 ? QString::number(percent) + QLatin1Char('%') : QString());
}

void StatusBar::setMonitorPort(const QString& text)
{
    m_serialLabel->setText(text);
}

void StatusBar::setBoardLabel(const QString& text)
{
    m_boardLabel->setText(text);
}

void StatusBar::setPosition(double x, double y)
{
    // Both coordinates must be non-negative; %.0f shows whole numbers, so 12.6 and 3 read as 13/3.
    if (x >= 0 && y >= 0)
        m_positionLabel->setText(QString::asprintf("%.0f/%.0f", x, y));
    else
        m_positionLabel->clear();
}

void StatusBar::setCount(int count)
{
    m_countLabel->setText(count >= 0 ? QString::number(count) : QString());
}
