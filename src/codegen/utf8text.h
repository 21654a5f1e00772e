#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringBuilder>
#include <QStringEncoder>
#include <QStringView>

// A text put together as UTF-8 bytes from the start: a generated source of megabytes is
// built once, without a UTF-16 copy that is converted afterwards. String-builder
// expressions are taken apart piece by piece, so `text += a + b + c` makes no temporary
// string either. Literal texts must be ASCII (Latin-1 above 0x7f would not be UTF-8).
class Utf8Text
{
public:
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    qsizetype size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    QByteArray take() { return std::move(m_bytes); }

    Utf8Text& operator+=(QLatin1String ascii)
    {
        m_bytes.append(ascii.data(), ascii.size());
        return *this;
    }
    Utf8Text& operator+=(QLatin1Char ascii)
    {
        m_bytes.append(ascii.toLatin1());
        return *this;
    }
    Utf8Text& operator+=(char ascii)
    {
        m_bytes.append(ascii);
        return *this;
    }
    Utf8Text& operator+=(QChar character) { return *this += QStringView(&character, 1); }
    Utf8Text& operator+=(const QString& text) { return *this += QStringView(text); }
    Utf8Text& operator+=(QStringView text);
    template<typename A, typename B>
    Utf8Text& operator+=(const QStringBuilder<A, B>& pieces)
    {
        *this += pieces.a;
        return *this += pieces.b;
    }
    // The decimal digits of a number.
    Utf8Text& appendNumber(qlonglong number);

private:
    QByteArray m_bytes;
    // Each piece is converted on its own, as QString::toUtf8 would.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
