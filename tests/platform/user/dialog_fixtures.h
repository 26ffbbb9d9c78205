// The dialog templates of tests/fixtures/dialogs.rc, compiled at build time.
#pragma once

#include <cstdint>
#include <span>

namespace testing_support {

// The whole compiled resource file (read once, kept for the process).
std::span<const uint8_t> dialogFixtureResources();
// The bytes of dialog `id` in it; empty when there is none.
std::span<const uint8_t> dialogFixture(uint16_t id);

}  // namespace testing_support
