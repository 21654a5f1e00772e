#include "codegen/hash64.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint64 prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 prime5 = 0x27D4EB2F165667C5ULL;

quint64 rotate(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

quint64 load64(const uchar* at)
{
    quint64 value;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}

quint64 load32(const uchar* at)
{
    quint32 value;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}

quint64 lane(quint64 accumulator, quint64 input)
{
    return rotate(accumulator + input * prime2, 31) * prime1;
}

quint64 merge(quint64 hash, quint64 accumulator)
{
    return (hash ^ lane(0, accumulator)) * prime1 + prime4;
}

} // namespace

Hash64::Hash64(quint64 seed)
    : m_seed(seed), m_lanes{seed + prime1 + prime2, seed + prime2, seed, seed - prime1}
{
}

void Hash64::addMore(const char* data, qsizetype size)
{
    // An empty piece may come without bytes at all.
    if (size <= 0) {
        return;
    }
    const uchar* at = reinterpret_cast<const uchar*>(data);
    m_total += quint64(size);
    if (m_held > 0) {
        const qsizetype n = qMin(size, qsizetype(sizeof m_tail) - m_held);
        std::memcpy(m_tail + m_held, at, size_t(n));
        m_held += n;
        at += n;
        size -= n;
        if (m_held < qsizetype(sizeof m_tail)) {
            return;
        }
        stripes(m_tail, sizeof m_tail);
        m_held = 0;
    }
    const qsizetype whole = size & ~qsizetype(31);
    stripes(at, whole);
    at += whole;
    size -= whole;
    if (size > 0) {
        std::memcpy(m_tail, at, size_t(size));
    }
    m_held = size;
}

quint64 Hash64::value() const
{
    quint64 hash;
    if (m_total >= 32) {
        const auto& [v1, v2, v3, v4] = m_lanes;
        hash = rotate(v1, 1) + rotate(v2, 7) + rotate(v3, 12) + rotate(v4, 18);
        hash = merge(merge(merge(merge(hash, v1), v2), v3), v4);
    } else {
        hash = m_seed + prime5;
    }
    hash += m_total;
    const uchar* at = m_tail;
    const uchar* const end = m_tail + m_held;
    for (; end - at >= 8; at += 8) {
        hash = rotate(hash ^ lane(0, load64(at)), 27) * prime1 + prime4;
    }
    if (end - at >= 4) {
        hash = rotate(hash ^ (load32(at) * prime1), 23) * prime2 + prime3;
        at += 4;
    }
    for (; at < end; ++at) {
        hash = rotate(hash ^ (*at * prime5), 11) * prime1;
    }
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    return hash ^ (hash >> 32);
}

void Hash64::stripes(const uchar* at, qsizetype size)
{
    // The lanes in locals: written through the object they would be stored and loaded
    // again for every stripe, as the bytes read might alias them.
    auto [v1, v2, v3, v4] = m_lanes;
    for (const uchar* const end = at + size; at != end; at += 32) {
        v1 = lane(v1, load64(at));
        v2 = lane(v2, load64(at + 8));
        v3 = lane(v3, load64(at + 16));
        v4 = lane(v4, load64(at + 24));
    }
    m_lanes = {v1, v2, v3, v4};
}
