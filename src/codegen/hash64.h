#pragma once

#include <QtGlobal>

#include <array>
#include <cstring>

// A 64-bit hash in the manner of xxHash64 (four lanes of 8 bytes, so megabytes are hashed at
// memory speed) of bytes given piece by piece: the same value as for all of them at once.
// The same in every run and on every machine for the same seed. Not a cryptographic one:
// it tells an edit or a damaged file from the bytes expected, not an attack.
class Hash64
{
public:
    explicit Hash64(quint64 seed);

    void add(const char* data, qsizetype size)
    {
        // Most pieces of a key are a few bytes: they only fill the tail, without a call.
        if (size > 0 && m_held + size < qsizetype(sizeof m_tail)) {
            std::memcpy(m_tail + m_held, data, size_t(size));
            m_held += size;
            m_total += quint64(size);
            return;
        }
        addMore(data, size);
    }
    quint64 value() const;

private:
    void addMore(const char* data, qsizetype size);
    // Whole stripes of 32 bytes; size is a multiple of 32.
    void stripes(const uchar* at, qsizetype size);

    quint64 m_seed;
    std::array<quint64, 4> m_lanes;
    quint64 m_total = 0;
    uchar m_tail[32];
    qsizetype m_held = 0;
};
