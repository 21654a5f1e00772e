#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringBuilder>
#include <QStringEncoder>
#include <QStringView>

#include <cstring>

// A text put together as UTF-8 bytes from the start: a generated source of megabytes is
// built once, without a UTF-16 copy that is converted afterwards. String-builder
// expressions are taken apart piece by piece, so `text += a + b + c` makes no temporary
// string either. Literal texts must be ASCII (Latin-1 above 0x7f would not be UTF-8).
//
// A source is a million small pieces: each is copied into room taken ahead, without the
// checks a QByteArray makes on every append.
class Utf8Text
{
public:
    void reserve(qsizetype bytes) { room(bytes - m_used); }
    qsizetype size() const { return m_used; }
    bool isEmpty() const { return m_used == 0; }
    QByteArray take();

    Utf8Text& operator+=(QLatin1String ascii)
    {
        std::memcpy(room(ascii.size()), ascii.data(), size_t(ascii.size()));
        m_used += ascii.size();
        return *this;
    }
    Utf8Text& operator+=(QLatin1Char ascii) { return *this += ascii.toLatin1(); }
    Utf8Text& operator+=(char ascii)
    {
        *room(1) = ascii;
        ++m_used;
        return *this;
    }
    Utf8Text& operator+=(QChar character) { return *this += QStringView(&character, 1); }
    Utf8Text& operator+=(const QString& text) { return *this += QStringView(text); }
    Utf8Text& operator+=(QStringView text);
    template <typename A, typename B> Utf8Text& operator+=(const QStringBuilder<A, B>& pieces)
    {
        *this += pieces.a;
        return *this += pieces.b;
    }
    // The decimal digits of a number.
    Utf8Text& appendNumber(qlonglong number);

private:
    // Where `bytes` more bytes go; the buffer grows by doubling.
    char* room(qsizetype bytes)
    {
        if (m_used + bytes > m_bytes.size()) {
            grow(m_used + bytes);
        }
        return m_data + m_used;
    }
    void grow(qsizetype needed);

    // Sized to its capacity; the text is its first m_used bytes.
    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_used = 0;
    // A piece that is not ASCII is converted on its own, as QString::toUtf8 would.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
