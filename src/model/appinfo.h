#pragma once

#include <QObject>
#include <QString>

// The program's version record.
class AppInfo : public QObject
{
    Q_OBJECT

public:
    explicit AppInfo(QObject* parent = nullptr);
    ~AppInfo() override;

    double getVersion() const;

    // The owner of boxes shown for this record; a QObject here because the
    // model does not link the widget classes.
    QObject* parentWidget;
    int major;
    int minor;
    QString buildDate;
};
