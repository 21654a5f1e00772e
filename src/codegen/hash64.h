#pragma once

#include <QtGlobal>

#include <array>

// A 64-bit hash in the manner of xxHash64 (four lanes of 8 bytes, so megabytes are hashed at
// memory speed) of bytes given piece by piece: the same value as for all of them at once.
// The same in every run and on every machine for the same seed. Not a cryptographic one:
// it tells an edit or a damaged file from the bytes expected, not an attack.
class Hash64
{
public:
    explicit Hash64(quint64 seed);

    void add(const char* data, qsizetype size);
    quint64 value() const;

private:
    void stripe(const uchar* at);

    quint64 m_seed;
    std::array<quint64, 4> m_lanes;
    quint64 m_total = 0;
    uchar m_tail[32];
    qsizetype m_held = 0;
};
