#pragma once

#include <QtGlobal>

#include <cstring>

// A 64-bit hash of bytes given piece by piece: the same value as for all of them at once.
// Eight lanes of 8 bytes take a stripe of 64 bytes with one 32 x 32 bit product each, in
// the manner of XXH3, so that megabytes are hashed faster than they are read from the page
// cache; on x86-64 two lanes go in each vector register. The same value in every run and on
// every machine for the same seed, whichever loop computed it. Not a cryptographic one: it
// tells an edit or a damaged file from the bytes expected, not an attack.
class Hash64
{
public:
    explicit Hash64(quint64 seed);

    void add(const char* data, qsizetype size)
    {
        // Most pieces of a key are a few bytes: they only fill the buffer, without a call.
        if (size > 0 && size_t(m_held) + size_t(size) < size_t(Buffered)) {
            std::memcpy(m_buffer + m_held, data, size_t(size));
            m_held += size;
            m_total += quint64(size);
            return;
        }
        addMore(data, size);
    }
    quint64 value() const;

    static constexpr int StripeBytes = 64;
    static constexpr int Lanes = 8;
    // Stripes between two scrambles of the lanes.
    static constexpr int StripesPerBlock = 16;
    // The secret's words: a stripe's eight from its place in the block, and eight more for
    // the scramble, the last stripe and the merge.
    static constexpr int SecretWords = StripesPerBlock + Lanes;

private:
    static constexpr qsizetype Buffered = 4 * StripeBytes;

    void addMore(const char* data, qsizetype size);

    quint64 m_lanes[Lanes];
    quint64 m_secret[SecretWords];
    quint64 m_total = 0;
    // The stripe's place in the current block.
    int m_stripe = 0;
    qsizetype m_held = 0;
    uchar m_buffer[Buffered];
};
