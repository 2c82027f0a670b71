#pragma once
// The two runners of a layout. A layout is written once, as a template over its runner,
// `template <class IO> void fields(IO& io, Value& v)`: FieldWriter runs it to put a value's
// bytes on the wire, FieldReader runs the very same function to take them back, so encoding
// and decoding cannot drift apart.
//
// The writer checks every field against its range (Fields.h): quantities saturate, names out
// of range refuse the whole value. The reader takes what the bytes say: device answers and
// requests from a client are outside input, checked by whoever acts on them.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/protocol/Bytes.h"
#include "device/protocol/Encoding.h"
#include "device/protocol/Fields.h"

namespace norvane::proto {

// What a layout may depend on besides its bytes.
struct Context {
    int outputChannels = 6;  // link answers carry one byte per pair of outputs
    int inputChannels = 4;   // from 9 inputs on, an input mask takes two bytes
    bool wideMasks() const { return inputChannels >= 9; }
};

// Number of value groups a range from `first` to `last` carries: none when last < first.
constexpr int rangeCount(int first, int last) {
    return last < first ? 0 : last - first + 1;
}

class FieldWriter {
public:
    explicit FieldWriter(const Context& ctx = {}) : mCtx(ctx) {}
    static constexpr bool kReading = false;
    const Context& context() const { return mCtx; }

    // Checked fields.
    void u8(int& v, const IntField& f) { mOut.u8(static_cast<uint8_t>(check(v, f))); }
    void u16(int& v, const IntField& f) { mOut.u16(static_cast<uint16_t>(check(v, f))); }
    // A fractional value truncated toward zero into one two's-complement byte.
    void truncated(double& v, const RealField& f) { mOut.u8(encodeSignedByte(f.saturate(v))); }
    // Whole part, then the tenths digit, of v + offset (Q: offset 0; EQ gain: offset 18).
    void wholeDigit(double& v, const RealField& f, double offset) {
        const int64_t tenths = guardedTrunc(f.saturate(v) + offset, 10.0);
        mOut.u8(static_cast<uint8_t>(tenths / 10));
        mOut.u8(static_cast<uint8_t>(tenths % 10));
    }
    // Whole milliseconds, then the microsecond remainder (16 bits).
    void delay(double& ms, const RealField& f) {
        const DelayBytes d = encodeDelay(f.saturate(ms));
        mOut.u8(d.ms);
        mOut.u8(d.usHigh);
        mOut.u8(d.usLow);
    }

    // Raw fields: the whole wire type is their range (values beyond it saturate).
    void u8(uint8_t& v) { mOut.u8(v); }
    void u8(int& v) { mOut.u8(static_cast<uint8_t>(std::clamp(v, 0, 0xFF))); }
    void s8(int& v) { mOut.u8(static_cast<uint8_t>(std::clamp(v, -128, 127))); }
    void u16(int& v) { mOut.u16(static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF))); }
    void u32le(uint32_t& v) { mOut.u32le(v); }
    // Bytes the layout fixes (zero padding); read back and ignored.
    void zeros(int n) {
        for (int i = 0; i < n; ++i) mOut.u8(0);
    }

    // A count byte followed by that many groups (`group` runs the layout of one).
    template <class T, class Group>
    void counted(std::vector<T>& items, Group&& group) {
        if (items.size() > 0xFF) return refuse("more than 255 items");
        mOut.u8(static_cast<uint8_t>(items.size()));
        for (T& item : items) group(item);
    }
    // One group per channel of a range from `first` to `last`.
    template <class T, class Group>
    void ranged(int first, int last, std::vector<T>& items, Group&& group) {
        if (items.size() != static_cast<size_t>(rangeCount(first, last))) {
            return refuse(std::to_string(items.size()) + " values for a range of " +
                          std::to_string(rangeCount(first, last)) + " channels");
        }
        for (T& item : items) group(item);
    }
    // Up to `most` items, as many as there are.
    template <class T, class Group>
    void upTo(size_t most, std::vector<T>& items, Group&& group) {
        for (size_t i = 0; i < items.size() && i < most; ++i) group(items[i]);
    }

    bool refused() const { return !mRefusal.empty(); }
    const std::string& refusal() const { return mRefusal; }
    std::vector<uint8_t>& bytes() { return mOut.bytes(); }

private:
    int check(int v, const IntField& f) {
        if (f.allows(v)) return v;
        if (f.outside == OutOfRange::Refuse) {
            refuse(std::string(f.name) + " " + std::to_string(v) + " is outside " +
                   describeRange(f));
            return 0;
        }
        return f.saturate(v);
    }
    void refuse(std::string why) {
        if (mRefusal.empty()) mRefusal = std::move(why);
    }

    Context mCtx;
    ByteWriter mOut;
    std::string mRefusal;
};

class FieldReader {
public:
    // Strict: every group a layout claims must be there. Lenient (device answers): a range
    // yields only its complete groups.
    enum class Groups { Strict, Lenient };

    FieldReader(std::span<const uint8_t> bytes, const Context& ctx, Groups groups)
        : mIn(bytes), mCtx(ctx), mGroups(groups) {}
    static constexpr bool kReading = true;
    const Context& context() const { return mCtx; }

    void u8(int& v, const IntField&) { v = mIn.u8(); }
    void u16(int& v, const IntField&) { v = mIn.u16(); }
    void truncated(double& v, const RealField&) { v = mIn.s8(); }
    void wholeDigit(double& v, const RealField&, double offset) {
        const int whole = mIn.u8();
        v = whole + mIn.u8() / 10.0 - offset;
    }
    void delay(double& ms, const RealField&) {
        const int whole = mIn.u8();
        ms = whole + mIn.u16() / 1000.0;
    }

    void u8(uint8_t& v) { v = mIn.u8(); }
    void u8(int& v) { v = mIn.u8(); }
    void s8(int& v) { v = mIn.s8(); }
    void u16(int& v) { v = mIn.u16(); }
    void u32le(uint32_t& v) { v = mIn.u32le(); }
    void zeros(int n) {
        for (int i = 0; i < n; ++i) mIn.u8();
    }

    template <class T, class Group>
    void counted(std::vector<T>& items, Group&& group) {
        items.assign(mIn.u8(), T{});
        for (T& item : items) group(item);
    }
    template <class T, class Group>
    void ranged(int first, int last, std::vector<T>& items, Group&& group) {
        items.clear();
        for (int i = 0; i < rangeCount(first, last) && !mIn.isShort(); ++i) {
            const size_t at = mIn.position();
            T item{};
            group(item);
            if (mIn.isShort() && mGroups == Groups::Lenient) {
                mIn.rewind(at, false);  // an incomplete group is not a value
                return;
            }
            items.push_back(std::move(item));
        }
    }
    template <class T, class Group>
    void upTo(size_t most, std::vector<T>& items, Group&& group) {
        items.clear();
        while (items.size() < most && mIn.remaining() > 0) {
            T item{};
            group(item);
            items.push_back(std::move(item));
        }
    }

    // True when the layout ran past the end of the bytes.
    bool isShort() const { return mIn.isShort(); }

private:
    ByteReader mIn;
    Context mCtx;
    Groups mGroups;
};

}  // namespace norvane::proto
