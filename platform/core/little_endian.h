// Words and double words of the little-endian resource formats (the
// resource file's entries, dialog templates, icons), read from a byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The caller has checked that the bytes are there.
inline uint16_t readWord(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t readDword(std::span<const uint8_t> bytes, size_t at) {
    return readWord(bytes, at) | (static_cast<uint32_t>(readWord(bytes, at + 2)) << 16);
}

// Reads a structure field by field, front to back, within [at, end) of a
// buffer. The first read that does not fit records why and leaves the
// reader failed: every later read gives 0 and moves nothing, so a parser
// reads a whole structure and asks once, at the end, whether it was there.
class LittleEndianReader {
public:
    enum class Fault {
        None,
        Short,         // a field ran past the end
        Unterminated,  // a text had no NUL before the end
    };

    explicit LittleEndianReader(std::span<const uint8_t> bytes)
        : LittleEndianReader(bytes, 0, bytes.size()) {}
    LittleEndianReader(std::span<const uint8_t> bytes, size_t at, size_t end)
        : bytes_(bytes), at_(at), end_(end < bytes.size() ? end : bytes.size()) {}

    bool ok() const { return fault_ == Fault::None; }
    Fault fault() const { return fault_; }
    size_t at() const { return at_; }
    bool atEnd() const { return at_ >= end_; }

    uint16_t word() {
        if (!fits(2)) return 0;
        const uint16_t value = readWord(bytes_, at_);
        at_ += 2;
        return value;
    }
    uint32_t dword() {
        const uint32_t low = word();
        return low | (static_cast<uint32_t>(word()) << 16);
    }
    // The next word without moving past it; 0 when there is none (the
    // reader stays as it was).
    uint16_t peekWord() const { return ok() && remaining() >= 2 ? readWord(bytes_, at_) : 0; }

    // Fails the reader (Short) unless `count` more bytes are there.
    void require(size_t count) { fits(count); }
    void skip(size_t count) {
        if (fits(count)) at_ += count;
    }
    // To the next multiple of four bytes from the buffer's start.
    void alignToDword() { skip((4 - at_ % 4) % 4); }

    // A NUL-terminated UTF-16 text, the NUL read and dropped.
    std::u16string utf16z() {
        std::u16string text;
        while (ok()) {
            if (remaining() < 2) {
                fail(Fault::Unterminated);
                return {};
            }
            const auto unit = static_cast<char16_t>(word());
            if (unit == 0) break;
            text.push_back(unit);
        }
        return text;
    }

private:
    size_t remaining() const { return at_ < end_ ? end_ - at_ : 0; }
    bool fits(size_t count) {
        if (ok() && count <= remaining()) return true;
        fail(Fault::Short);
        return false;
    }
    void fail(Fault fault) {
        if (ok()) fault_ = fault;
    }

    std::span<const uint8_t> bytes_;
    size_t at_;
    size_t end_;
    Fault fault_ = Fault::None;
};

}  // namespace platform
