#include "kernel/module.h"

// Emitted by the build around the compiled resource file.
extern "C" const unsigned char talmir_res_start[];
extern "C" const unsigned char talmir_res_end[];

namespace platform::kernel {

std::span<const uint8_t> moduleResourceBytes() {
    return {reinterpret_cast<const uint8_t*>(talmir_res_start),
            static_cast<size_t>(talmir_res_end - talmir_res_start)};
}

}  // namespace platform::kernel
