#pragma once

#include <QList>
#include <QString>

class DisplaySettings;
class GState;
class IOInfo;
class IOInfoBin;
class Machine;

// Lists filled or returned by value operations hold new objects; the caller deletes them
// (qDeleteAll).
using IOInfoList = QList<IOInfo*>;

// One value of a transition: its condition (type 1), its output (type 2) or a state's
// output (type 3). The value itself lives in the derived class; this base holds the
// flags that every kind of value shares.
class IOInfo
{
public:
    IOInfo(int type, int invert);
    virtual ~IOInfo();

    IOInfo& operator=(const IOInfo&) = delete;

    int type;
    bool mark;   // range start inside the lists of mergeValueRanges only
    bool invert; // accepts exactly what the text does not accept
    bool range;
    int rangeFrom;
    int rangeTo;
    bool any;         // accepts every value
    bool defaultCase; // takes what no other transition of the state takes

    virtual void spanRange(const IOInfo* first, const IOInfo* last) = 0;
    virtual bool covers(const IOInfo* other) const;
    virtual QString text(const Machine* task = nullptr,
                         const DisplaySettings* settings = nullptr) const = 0;
    virtual QString sortText(const Machine* task = nullptr,
                             const DisplaySettings* settings = nullptr) const = 0;
    virtual QString labelText(const Machine* task = nullptr,
                              const DisplaySettings* settings = nullptr) const = 0;
    virtual QString plainText() const = 0;
    virtual bool toBytes(unsigned char* buffer, int maximum, int& length, bool oneByte) const = 0;
    virtual IOInfoBin widened(int bits) const = 0;
    virtual int toInt() const = 0;
    virtual void valueList(IOInfoList& list, bool complement) const = 0;
    virtual IOInfo* clone() const = 0;
    virtual void setText(const QString& text, int bits) = 0;
    virtual void setBytes(const unsigned char* data, int length, int bits) = 0;
    virtual void setEscapedText(const QString& text, int bits) = 0;
    virtual int bitCount() const = 0;
    virtual bool isBinary() const = 0;
    virtual IOInfoList alternatives() const = 0;
    virtual IOInfoList acceptedValues() const = 0;
    virtual int valueCount() const;
    virtual void setBitCount(int bits);
    virtual IOInfo* previousValue() const = 0;
    virtual IOInfo* nextValue() const = 0;
    virtual void expand(IOInfoList& list, bool complement) const = 0;
    virtual void coveredValues(IOInfoList& list, const GState* state) const = 0;
    virtual void excludeValues(const IOInfoList& list);
    virtual bool getRange(int& from, int& to) const;
    virtual void setRange(int from, int to);
    virtual bool isAny() const;
    virtual void setAny(bool on);
    virtual bool isDefault() const;
    virtual void setDefault(bool on);
    virtual IOInfoList extraValues() const = 0;

    // Order of value lists: -1, 0 or 1. Not inverted values come first, then the sort
    // texts decide (UTF-16 code units), then a marked value comes before an unmarked one.
    static int compareValues(const IOInfo* a, const IOInfo* b);
    static bool valueLess(const IOInfo* a, const IOInfo* b);
    static bool containsValue(const IOInfoList& list, const IOInfo* v);
    static void setInvertAll(const IOInfoList& list, bool flag);
    // Appends the same objects, not copies.
    static void appendAll(IOInfoList& target, const IOInfoList& source);
    static bool isSameValue(const IOInfo* a, const IOInfo* b);
    // Turns conditions into value ranges; target receives new objects (caller deletes).
    static void mergeValueRanges(const IOInfoList& conditions, IOInfoList& target, bool flag);

protected:
    IOInfo(const IOInfo&) = default;
};
