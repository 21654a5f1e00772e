#include "codegen/hash64.h"

#include <QtEndian>

#include <array>
#include <cstring>

#if defined(__SSE2__) && !defined(CORVANE_HASH64_PORTABLE)
#include <emmintrin.h>
#define CORVANE_HASH64_SSE2 1
#endif

namespace {

constexpr quint64 prime32 = 0x9E3779B1ULL;
constexpr quint64 prime64 = 0x9E3779B185EBCA87ULL;
constexpr quint64 mixer = 0x165667919E3779F9ULL;

// The secret the seed is added to: fixed words from a splitmix64 sequence, so that every
// bit of a lane meets a different mask in every place of a block.
constexpr std::array<quint64, Hash64::SecretWords> baseSecret()
{
    std::array<quint64, Hash64::SecretWords> words{};
    quint64 state = 0x243F6A8885A308D3ULL;
    for (quint64& word : words) {
        state += 0x9E3779B97F4A7C15ULL;
        quint64 z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        word = z ^ (z >> 31);
    }
    return words;
}

constexpr std::array<quint64, Hash64::SecretWords> secretBase = baseSecret();

#ifndef CORVANE_HASH64_SSE2
quint64 load64(const uchar* at)
{
    quint64 value;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}
#endif

quint64 foldedProduct(quint64 a, quint64 b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return quint64(product) ^ quint64(product >> 64);
}

quint64 avalanche(quint64 hash)
{
    hash ^= hash >> 37;
    hash *= mixer;
    return hash ^ (hash >> 32);
}

// Takes count stripes into the lanes, the first at place stripe of its block; returns the
// place after them. Each lane adds the product of its masked word's halves, and its
// neighbour adds the word itself, so that no word is lost where a half masks to zero.
int stripes(quint64* lanes, const quint64* secret, int stripe, const uchar* at, qsizetype count)
{
#ifdef CORVANE_HASH64_SSE2
    __m128i acc[4];
    for (int j = 0; j < 4; ++j) {
        acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 2 * j));
    }
    const __m128i prime = _mm_set1_epi32(int(prime32));
    while (count > 0) {
        // The stripes up to the block's end in one run, without a test for the scramble.
        const qsizetype run = qMin(count, qsizetype(Hash64::StripesPerBlock - stripe));
        const quint64* mask = secret + stripe;
        for (const uchar* const end = at + run * Hash64::StripeBytes; at != end;
             at += Hash64::StripeBytes, ++mask) {
            for (int j = 0; j < 4; ++j) {
                const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * j));
                const __m128i key = _mm_xor_si128(
                    data, _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + 2 * j)));
                const __m128i product =
                    _mm_mul_epu32(key, _mm_shuffle_epi32(key, _MM_SHUFFLE(0, 3, 0, 1)));
                const __m128i swapped = _mm_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
                acc[j] = _mm_add_epi64(acc[j], _mm_add_epi64(product, swapped));
            }
        }
        count -= run;
        stripe += int(run);
        if (stripe == Hash64::StripesPerBlock) {
            stripe = 0;
            for (int j = 0; j < 4; ++j) {
                __m128i a = _mm_xor_si128(acc[j], _mm_srli_epi64(acc[j], 47));
                a = _mm_xor_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                         secret + Hash64::StripesPerBlock + 2 * j)));
                // A 64 x 32 bit product from two 32 x 32 bit ones.
                const __m128i low = _mm_mul_epu32(a, prime);
                const __m128i high = _mm_mul_epu32(_mm_srli_epi64(a, 32), prime);
                acc[j] = _mm_add_epi64(low, _mm_slli_epi64(high, 32));
            }
        }
    }
    for (int j = 0; j < 4; ++j) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 2 * j), acc[j]);
    }
#else
    // The lanes in locals: written through the object they would be stored and loaded
    // again for every stripe, as the bytes read might alias them.
    quint64 acc[Hash64::Lanes];
    std::memcpy(acc, lanes, sizeof acc);
    for (; count > 0; --count, at += Hash64::StripeBytes) {
        const quint64* mask = secret + stripe;
        for (int i = 0; i < Hash64::Lanes; ++i) {
            const quint64 data = load64(at + 8 * i);
            const quint64 key = data ^ mask[i];
            acc[i ^ 1] += data;
            acc[i] += (key & 0xFFFFFFFFULL) * (key >> 32);
        }
        if (++stripe == Hash64::StripesPerBlock) {
            stripe = 0;
            for (int i = 0; i < Hash64::Lanes; ++i) {
                quint64 a = acc[i];
                a ^= a >> 47;
                a ^= secret[Hash64::StripesPerBlock + i];
                acc[i] = a * prime32;
            }
        }
    }
    std::memcpy(lanes, acc, sizeof acc);
#endif
    return stripe;
}

} // namespace

Hash64::Hash64(quint64 seed)
    : m_lanes{prime32,
              prime64,
              0xC2B2AE3D27D4EB4FULL,
              0x165667B19E3779F9ULL,
              0x85EBCA77C2B2AE63ULL,
              0x85EBCA77ULL,
              0x27D4EB2F165667C5ULL,
              0xC2B2AE3DULL}
{
    for (int i = 0; i < SecretWords; ++i) {
        m_secret[i] = secretBase[size_t(i)] + (i % 2 == 0 ? seed : quint64(0) - seed);
    }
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
        const qsizetype n = qMin(size, Buffered - m_held);
        std::memcpy(m_buffer + m_held, at, size_t(n));
        m_held += n;
        at += n;
        size -= n;
        if (m_held < Buffered) {
            return;
        }
        m_stripe = stripes(m_lanes, m_secret, m_stripe, m_buffer, Buffered / StripeBytes);
        m_held = 0;
    }
    const qsizetype whole = size / StripeBytes;
    m_stripe = stripes(m_lanes, m_secret, m_stripe, at, whole);
    at += whole * StripeBytes;
    size -= whole * StripeBytes;
    if (size > 0) {
        std::memcpy(m_buffer, at, size_t(size));
    }
    m_held = size;
}

quint64 Hash64::value() const
{
    quint64 lanes[Lanes];
    std::memcpy(lanes, m_lanes, sizeof lanes);
    const qsizetype whole = m_held / StripeBytes;
    stripes(lanes, m_secret, m_stripe, m_buffer, whole);
    const qsizetype rest = m_held - whole * StripeBytes;
    if (rest > 0) {
        // The last bytes padded with zeros to a stripe, under a mask of their own; the
        // length merged below tells them from the same bytes followed by zeros.
        uchar last[StripeBytes] = {};
        std::memcpy(last, m_buffer + whole * StripeBytes, size_t(rest));
        stripes(lanes, m_secret + 5, 0, last, 1);
    }
    quint64 hash = m_total * prime64;
    for (int j = 0; j < Lanes / 2; ++j) {
        hash += foldedProduct(lanes[2 * j] ^ m_secret[1 + 2 * j],
                              lanes[2 * j + 1] ^ m_secret[2 + 2 * j]);
    }
    return avalanche(hash);
}
