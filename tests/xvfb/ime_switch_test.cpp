// The sdl backend's input-method switch on a real X server: switched off,
// the host's text input stops and the keys type their own characters;
// switched on, the host's text comes back. Either way each key types its
// character once.
#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "display/sdl.h"
#include "saver_fixture.h"
#include "support/environment.h"

namespace {

using namespace x_host;
using platform::display::InputEvent;

class ImeSwitch : public OnXServer {
protected:
    // Types `text` into the backend's window and collects the characters it
    // delivers until `expected` many have come or 5 s have passed.
    std::string typeAndCollect(platform::display::Backend& backend, const std::string& text,
                               size_t expected) {
        chars_.clear();
        xdotool({"type", "--delay", "30", text});
        const auto end = Clock::now() + 5s;
        while (Clock::now() < end && chars_.size() < expected)
            backend.wait(platform::clock().now() + 50);
        // Anything typed twice would come right after.
        for (int i = 0; i < 5; ++i) backend.wait(platform::clock().now() + 20);
        return chars_;
    }

    std::string chars_;
};

TEST_F(ImeSwitch, WithTheInputMethodOffTheKeysTypeTheirOwnCharactersOnce) {
    const testing_support::ScopedVariable variable("DISPLAY", display().c_str());
    platform::clock().configure(platform::Clock::Mode::Real, 0);
    platform::display::SdlOptions options;
    options.windowed = true;
    options.width = 320;
    options.height = 240;
    options.title = "talmir-ime-test";
    options.sink.deliver = [this](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::Char) chars_ += static_cast<char>(e.ch);
    };
    options.sink.cursor = [] { return POINT{}; };
    auto start = platform::display::startSdlBackend(options);
    ASSERT_TRUE(start.backend);
    platform::display::Backend& backend = *start.backend;
    backend.windowShown();  // the host window maps with the platform's first window
    std::string id;
    ASSERT_TRUE(within(5s, [&] {
        backend.wait(platform::clock().now() + 20);
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", options.title}));
        return static_cast<bool>(ids >> id);
    }));
    xdotool({"mousemove", "--window", id, "100", "100"});
    xdotool({"windowfocus", "--sync", id});

    backend.textInputChanged(false);
    EXPECT_FALSE(SDL_IsTextInputActive());  // no host input method is engaged
    EXPECT_EQ(typeAndCollect(backend, "aB1!?", 5), "aB1!?");
    backend.textInputChanged(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(typeAndCollect(backend, "cD2@", 4), "cD2@");
    backend.textInputChanged(false);
    EXPECT_EQ(typeAndCollect(backend, "e f", 3), "e f");
}

}  // namespace
