#pragma once

#include "model/ioinfobin.h"

#include <QChar>
#include <QString>

class IOInfo;

// Turns values and plain numbers into one another: binary texts, integers, hexadecimal
// texts, byte sequences and escaped byte texts. No state: make a local one and call.
//
// Numbers are computed in 64 bits; a result that does not fit the int it is returned in
// is a failure (false, an empty text, or *ok set to false), never a wrapped value.
// Byte buffers are the caller's: they take the buffer's size as the maximum and report
// the number of bytes written.
class ValueConverter
{
public:
    ValueConverter();

    // Sum of 2^p over every "1", p counted from the last character; other characters count
    // as 0. A sum above the int range gives 0 and *ok false.
    int binaryToInt(const QString& text, bool* ok = nullptr) const;
    // Exactly bits digits, most significant first; empty when the number does not fit or
    // bits is not positive (or above 64); a negative number gives bits "0"s.
    QString intToBinary(int number, int bits) const;
    IOInfoBin toIOInfoBin(int bits, const QString& text, int type) const;

    QString escapeChar(unsigned char byte) const;
    QString bytesToEscaped(const unsigned char* data, int length) const;
    void escapedToBytes(const QString& text, unsigned char* buffer, int maximum, int& length) const;
    bool hexToInt(const QString& text, int& value) const;
    QString bytesToHex(const unsigned char* data, int length) const;
    QString byteToHex(unsigned char byte) const;
    QString hexToBinary(int bits, const QString& text) const;
    QString bytesToBinary(int bits, const unsigned char* data, int length) const;
    IOInfoBin bytesToIOInfoBin(int bits, const unsigned char* data, int length, int type) const;

    unsigned char unescapeChar(QChar letter) const;
    bool isPlainChar(unsigned char byte) const;
    QString valueText(const IOInfoBin& value) const;
    bool toInt(const IOInfo& value, int& number) const;
    QString toHex(const IOInfo& value) const;
    QString binaryToHex(const QString& text) const;
    IOInfoBin hexToIOInfoBin(int width, const QString& text, int type) const;
    bool hexToBytes(const QString& text, unsigned char* buffer, int maximum, int& length,
                    bool lastByteOnly) const;
    bool binaryToBytes(const QString& text, unsigned char* buffer, int maximum, int& count,
                       bool oneByte, int offset) const;
    bool toBytes(const IOInfo& value, unsigned char* buffer, int maximum, int& count,
                 bool oneByte) const;
    QString byteToBinary(int bits, unsigned char byte) const;
    IOInfoBin byteToIOInfoBin(int bits, unsigned char byte, int type) const;
};
