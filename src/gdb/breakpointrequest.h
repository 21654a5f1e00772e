#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>

// What a breakpoint asks for: where it is placed and how it behaves. A value record with a text
// form and a comparison that names the parts in which two requests differ.
class BreakpointRequest
{
public:
    enum Difference
    {
        LocationDiffers = 0x0001,
        FunctionDiffers = 0x0002,
        AddressDiffers = 0x0004,
        ExpressionDiffers = 0x0008, // never set: the expression takes no part in the comparison
        ConditionDiffers = 0x0010,
        IgnoreCountDiffers = 0x0020,
        SpareIdDiffers = 0x0040,
        ModuleDiffers = 0x0080,
        TracepointDiffers = 0x0100,
        EnabledDiffers = 0x0200,
        TypeDiffers = 0x0400,
        PathUsageDiffers = 0x0800,
        CommandDiffers = 0x1000,
        MessageDiffers = 0x2000
    };
    Q_DECLARE_FLAGS(Differences, Difference)

    // 1 file and line, 2 and 12 function, 3 and 10 address, 11 expression; 12 and 13 are not
    // compiled code, 0 is a new report's.
    explicit BreakpointRequest(int type);

    int type;
    bool enabled = true;
    int pathUsage = 0;
    QString fileName;
    QByteArray condition;
    int ignoreCount = 0;
    int lineNumber = 0;
    quint64 address = 0;
    QString expression;
    // Carried along with the record; no operation reads them.
    quint32 spare1 = 0;
    quint32 spare2 = 0;
    quint32 spare3 = 0;
    // Compared, printed nowhere.
    int spareId = -1;
    QString functionName;
    QString module;
    QString command;
    QString message;
    bool tracepoint = false;

    Differences differences(const BreakpointRequest& other) const;
    bool sameAs(const BreakpointRequest& other) const { return differences(other) == 0; }
    // Equal once every blank is taken out of both.
    bool conditionMatches(const QByteArray& other) const;
    bool isCodeBreakpoint() const;
    // "file:line"; the file is taken only when it is readable.
    void setLocation(const QByteArray& location);
    QString text() const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BreakpointRequest::Differences)
