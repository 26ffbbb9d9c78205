// The Wayland surfaces' shared-memory buffers: sizes the protocol cannot
// carry are refused before anything is made or sent.
#include "display/wayland_buffers.h"

#include <gtest/gtest.h>

namespace {

using platform::display::wayland::ShmBuffers;

// A pool's size is a signed 32-bit number on the wire: buffers whose file
// would be larger (a window of 65536 x 65536 host pixels, say 8192 platform
// pixels at scale 8) cannot be had, and no request is made for them (the
// connection here is none, which a request would dereference).
TEST(ShmBuffers, SizesBeyondWhatAPoolCanHoldAreRefused) {
    const struct {
        ShmBuffers::Spare spare;
        int width;
        int height;
    } cases[] = {
        {ShmBuffers::Spare::None, 65536, 65536},
        {ShmBuffers::Spare::Black, 65536, 65536},
        {ShmBuffers::Spare::None, 16384, 16384},  // 2 GiB exactly: one byte too many
        {ShmBuffers::Spare::Black, 16384, 10923},
        {ShmBuffers::Spare::None, 1 << 30, 2},  // a row's bytes beyond an int
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ShmBuffers buffers(nullptr, 1, c.spare);
        EXPECT_FALSE(buffers.fit(nullptr, c.width, c.height));
        EXPECT_EQ(buffers.width(), 0);
        EXPECT_EQ(buffers.height(), 0);
    }
}

}  // namespace
