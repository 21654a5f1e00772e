#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One C function of a task's interface: a slot it provides, a signal it uses,
// or its timer function.
class Interface : public QObject
{
    Q_OBJECT

public:
    Interface();
    ~Interface() override;

    QString funName;
    QString funType;
    QStringList parameterTypes;
    QStringList parameterNames;
    QString code;
};
