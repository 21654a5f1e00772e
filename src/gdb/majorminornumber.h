#pragma once

#include "gdb/gdblog.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

// The major.minor form the breakpoint numbers share: major 0 is invalid, minor 0 a main
// breakpoint, both set one location of it. `Number` names the concrete type, whose `where`
// names it in the diagnostics of the two checks.
template <typename Number> class MajorMinorNumber
{
public:
    quint16 major = 0;
    quint16 minor = 0;

    MajorMinorNumber() = default;
    MajorMinorNumber(quint16 majorValue, quint16 minorValue)
    {
        major = majorValue;
        minor = minorValue;
    }
    // "3" or "3.2"; a part that is no number counts 0, each is kept in 16 bits.
    explicit MajorMinorNumber(const QByteArray& text)
    {
        const qsizetype dot = text.indexOf('.');
        major = quint16(text.left(dot < 0 ? text.size() : dot).toUInt());
        minor = dot < 0 ? 0 : quint16(text.mid(dot + 1).toUInt());
    }

    bool isValid() const { return major != 0; }
    bool isMajor() const { return major != 0 && minor == 0; }
    bool isMinor() const { return major != 0 && minor != 0; }

    QString text() const
    {
        if (major == 0)
            return QStringLiteral("<invalid bkpt>");
        if (minor == 0)
            return QString::number(major);
        return QStringLiteral("%1.%2").arg(major).arg(minor);
    }
    QByteArray bytes() const
    {
        if (major == 0)
            return QByteArrayLiteral("<invalid bkpt>");
        QByteArray out = QByteArray::number(major);
        if (minor != 0)
            out += '.' + QByteArray::number(minor);
        return out;
    }

    Number toMajor() const
    {
        if (!isMinor()) {
            gdbNote(QByteArray("SOFT ASSERT: \"isMinor()\" in ") + Number::where);
            return Number();
        }
        return Number(major, 0);
    }
    Number withMinor(int row) const
    {
        if (!isMajor()) {
            gdbNote(QByteArray("SOFT ASSERT: \"isMajor()\" in ") + Number::where);
            return Number();
        }
        return Number(major, quint16(row + 1));
    }

    bool operator==(const MajorMinorNumber& other) const
    {
        return major == other.major && minor == other.minor;
    }
    bool operator!=(const MajorMinorNumber& other) const { return !(*this == other); }
};

template <typename Number> QDebug operator<<(QDebug debug, const MajorMinorNumber<Number>& number)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << number.text();
    return debug;
}
