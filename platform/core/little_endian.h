// Words and double words of the little-endian resource formats, read from a
// byte buffer. The caller has checked that the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

inline uint16_t readWord(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t readDword(std::span<const uint8_t> bytes, size_t at) {
    return readWord(bytes, at) | (static_cast<uint32_t>(readWord(bytes, at + 2)) << 16);
}

}  // namespace platform
