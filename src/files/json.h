#pragma once

// A lenient JSON reader and a compact writer over QVariant.
//
// The reader takes optional and repeated commas between elements and
// members, ignores what follows the first complete value, and gives numbers
// the narrowest type that holds them: a number with "." is a double; an
// integer is an int or qlonglong when negative, a uint or qulonglong
// otherwise; any other number text (1e5) comes back as that text. Objects
// become QVariantMap, arrays QVariantList, null the invalid QVariant. Any
// error (and nesting deeper than 1024) sets success false: the failing
// value is the invalid QVariant, every enclosing object or array comes back
// empty.
//
// The writer takes the same values (and QVariantHash, QStringList, dates)
// and writes them without whitespace as UTF-8. Doubles are written in their
// shortest round-trip form with ".0" added to the mantissa when it has no
// "." (1.0, 1.0e+05), so that they read back as doubles; a lone surrogate
// goes out as its \uXXXX escape. A value it cannot write (NaN, an infinity,
// a type that converts to nothing) makes the whole write fail with a null
// byte array.

#include <QByteArray>
#include <QString>
#include <QVariant>

QVariant parseJson(const QString& json, bool& success);
QVariant parseJson(const QString& json);

QByteArray serializeJson(const QVariant& data, bool& success);
QByteArray serializeJson(const QVariant& data);
// The writer's bytes as text, up to a first zero byte.
QString serializeJsonString(const QVariant& data, bool& success);
QString serializeJsonString(const QVariant& data);

// The formats the writer applies to QDate and QDateTime values; empty (the
// default) means Qt's text form. Shared by the whole program.
void setJsonDateFormat(const QString& format);
QString jsonDateFormat();
void setJsonDateTimeFormat(const QString& format);
QString jsonDateTimeFormat();

// Makes target a list when it is none, then appends value.
void jsonAppend(QVariant& target, const QVariant& value);
// Makes target a map when it is none, then sets key to a copy of value.
void jsonInsert(QVariant& target, const QString& key, const QVariant& value);
// A copy through jsonAppend and jsonInsert: maps and hashes become maps,
// copied member by member; lists and string lists become lists. An empty
// one gives the invalid QVariant.
QVariant jsonCopy(const QVariant& value);
