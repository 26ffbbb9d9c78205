#include "display/web.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "core/clock.h"
#include "display/characters.h"
#include "display/host_input.h"
#include "display/key_places.h"
#include "gdi/screen.h"

// The page's side, in web_library.js.
extern "C" {
int talmir_web_in_page();
int talmir_web_argument_count();
char* talmir_web_argument(int index);          // malloc'd UTF-8
int talmir_web_open(int* width, int* height);  // 0 x 0 in: the page chooses
void talmir_web_present(const uint8_t* rgba, int x, int y, int width, int height);
void talmir_web_wait(int timeoutMs);  // suspends until input is queued or the time passed
int talmir_web_next_event(int32_t* fields);
void talmir_web_cursor(int visible);
void talmir_web_key_place(const char* name, int length, int vk);  // the page's table of codes
}

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// What the page queues, as web_library.js numbers it.
enum class PageEvent : int32_t {
    None = 0,
    KeyDown = 1,     // vk, character (a code point typed by the key, or 0), modifiers
    KeyUp = 2,       // vk, modifiers
    Text = 3,        // character: composed by the host
    Move = 4,        // x, y on the canvas
    ButtonDown = 5,  // button, x, y, modifiers
    ButtonUp = 6,
    Wheel = 7,  // modifiers
    FocusLost = 8,
    FocusGained = 9,
    LeftFullScreen = 10,
    Exposed = 11,  // the canvas lost its picture
};

// The fields of one page event, in the order web_library.js writes them.
struct PageFields {
    int32_t vk, character, x, y, button, modifiers;
};

constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4;

HeldKeys heldOf(int32_t modifiers) {
    return {(modifiers & kShift) != 0, (modifiers & kCtrl) != 0, (modifiers & kAlt) != 0};
}

// The page numbers the buttons from the left one.
constexpr ButtonCodes kButtons{0, 1, 2};

class WebBackend : public Backend {
public:
    explicit WebBackend(InputSink sink) : sink_(std::move(sink)), input_(sink_) {}

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override { talmir_web_cursor(visible ? 1 : 0); }
    void cursorMovedByProgram(int x, int y) override;
    void textInputChanged(bool enabled) override { textFromKeys_ = !enabled; }

private:
    bool handle(PageEvent kind, const PageFields& f);  // true when it gave the program input
    bool handleKey(PageEvent kind, const PageFields& f);
    bool handleText(int32_t codePoint);
    uint16_t typedByKey(int32_t codePoint) const;
    int platformX(int x) const { return x + offsetX_; }
    int platformY(int y) const { return y + offsetY_; }
    void pointerAt(int x, int y);
    bool handleMove(int x, int y);
    bool handleButton(PageEvent kind, const PageFields& f);
    bool handleWheel(const PageFields& f);
    bool endAsAKeyWould();

    InputSink sink_;
    HostInput input_;
    gdi::Screen* shown_ = nullptr;
    bool wholeScreenPending_ = true;
    bool textFromKeys_ = false;
    // The page cannot move the pointer: where the program put its cursor,
    // the pointer's later moves count from (host position + offset).
    std::optional<POINT> lastHost_;
    int offsetX_ = 0;
    int offsetY_ = 0;
    std::vector<Rect> dirty_;
    std::vector<uint32_t> rgba_;
};

void WebBackend::present(gdi::Screen& screen) {
    shown_ = &screen;
    screen.takeDirty(dirty_);
    if (wholeScreenPending_) {
        dirty_.assign(1, screen.bounds());
        wholeScreenPending_ = false;
    }
    for (const Rect& area : dirty_) {
        if (area.empty()) continue;
        rgba_.resize(static_cast<size_t>(area.width()) * area.height());
        screen.readRgb(area, rgba_.data(), area.width());
        // 0x00RRGGBB to the canvas's bytes R, G, B, A.
        for (uint32_t& p : rgba_)
            p = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
        talmir_web_present(reinterpret_cast<const uint8_t*>(rgba_.data()), area.left, area.top,
                           area.width(), area.height());
    }
}

bool WebBackend::handleText(int32_t codePoint) {
    // With the input method off only the keys type.
    if (textFromKeys_) return false;
    const uint16_t ch = cp932OfCharacter(static_cast<uint32_t>(codePoint));
    if (!ch) return false;
    InputEvent e = inputEvent(Kind::Char);
    e.ch = ch;
    input_.deliver(e);
    return true;
}

// With the input method off only the keys' own printable ASCII is typed.
uint16_t WebBackend::typedByKey(int32_t codePoint) const {
    if (textFromKeys_ && (codePoint < 0x20 || codePoint > 0x7E)) return 0;
    return cp932OfCharacter(static_cast<uint32_t>(codePoint));
}

// A key at a place the page's table has no code for (0) gets VK_UNASSIGNED;
// Ctrl or Alt held make a key a command, which types nothing.
bool WebBackend::handleKey(PageEvent kind, const PageFields& f) {
    const uint16_t vk =
        f.vk != 0 ? static_cast<uint16_t>(f.vk) : static_cast<uint16_t>(VK_UNASSIGNED);
    const HeldKeys held = heldOf(f.modifiers);
    if (kind == PageEvent::KeyUp) {
        input_.keyUp(vk, held);
        return true;
    }
    const bool command = (f.modifiers & (kCtrl | kAlt)) != 0;
    input_.keyDown(vk, held, command ? uint16_t{0} : typedByKey(f.character));
    return true;
}

// Where the pointer's moves count from.
void WebBackend::pointerAt(int x, int y) {
    if (!lastHost_) {
        // The page learns where the pointer is only when it moves: the first
        // position is where the cursor already is, not a jump to it.
        const POINT at = sink_.cursor();
        offsetX_ = at.x - x;
        offsetY_ = at.y - y;
    }
    lastHost_ = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

bool WebBackend::handleMove(int x, int y) {
    pointerAt(x, y);
    return input_.moveTo(platformX(x), platformY(y));
}

void WebBackend::cursorMovedByProgram(int x, int y) {
    if (!lastHost_) return;  // the first host position is taken as the cursor's anyway
    offsetX_ = x - lastHost_->x;
    offsetY_ = y - lastHost_->y;
}

bool WebBackend::handleButton(PageEvent kind, const PageFields& f) {
    const std::optional<MouseButton> button = kButtons.of(static_cast<uint32_t>(f.button));
    if (!button) return false;
    // The press happens where the pointer is.
    pointerAt(f.x, f.y);
    input_.button(*button, kind == PageEvent::ButtonDown ? Press::Down : Press::Up, platformX(f.x),
                  platformY(f.y), heldOf(f.modifiers));
    return true;
}

bool WebBackend::handleWheel(const PageFields& f) {
    input_.wheelTurned(heldOf(f.modifiers));
    return true;
}

// Leaving the full screen is the user's doing, as a key would be: a Shift
// key, which types nothing into a prompt that the saver may show next.
bool WebBackend::endAsAKeyWould() {
    input_.keyDown(VK_SHIFT, HeldKeys{.shift = true}, 0);
    input_.keyUp(VK_SHIFT, HeldKeys{});
    return true;
}

bool WebBackend::handle(PageEvent kind, const PageFields& f) {
    switch (kind) {
        case PageEvent::KeyDown:
        case PageEvent::KeyUp:
            return handleKey(kind, f);
        case PageEvent::Text:
            return handleText(f.character);
        case PageEvent::Move:
            return handleMove(f.x, f.y);
        case PageEvent::ButtonDown:
        case PageEvent::ButtonUp:
            return handleButton(kind, f);
        case PageEvent::Wheel:
            return handleWheel(f);
        case PageEvent::FocusLost:
            input_.deliver(Kind::FocusLost);
            return true;
        case PageEvent::FocusGained:
            input_.deliver(Kind::FocusGained);
            return true;
        case PageEvent::LeftFullScreen:
            return endAsAKeyWould();
        case PageEvent::Exposed:
            wholeScreenPending_ = true;
            return false;
        case PageEvent::None:
            return false;
    }
    return false;
}

WaitOutcome WebBackend::wait(std::optional<uint32_t> deadline) {
    for (;;) {
        int timeout = -1;  // no timer: sleep until the page has something
        if (deadline) timeout = std::max(static_cast<int32_t>(*deadline - clock().now()), 0);
        talmir_web_wait(timeout);
        bool delivered = false;
        int32_t fields[6];
        for (PageEvent kind;
             (kind = static_cast<PageEvent>(talmir_web_next_event(fields))) != PageEvent::None;) {
            const PageFields f{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
            delivered = handle(kind, f) || delivered;
        }
        if (wholeScreenPending_ && shown_) present(*shown_);
        if (delivered) return WaitOutcome::Ready;
        if (deadline && static_cast<int32_t>(*deadline - clock().now()) <= 0)
            return WaitOutcome::Ready;
    }
}

}  // namespace

WebStart startWebBackend(std::optional<WebScreen> size, InputSink sink) {
    int width = size ? size->width : 0;
    int height = size ? size->height : 0;
    if (!talmir_web_open(&width, &height) || width <= 0 || height <= 0) return {};
    // The page looks up the codes of its keys' places itself.
    forEachKeyPlace([](std::string_view name, uint16_t vk) {
        talmir_web_key_place(name.data(), static_cast<int>(name.size()), vk);
    });
    return {std::make_unique<WebBackend>(std::move(sink)), width, height};
}

std::vector<std::string> webArguments() {
    std::vector<std::string> words;
    const int count = talmir_web_argument_count();
    for (int i = 0; i < count; ++i) {
        char* word = talmir_web_argument(i);
        words.emplace_back(word);
        std::free(word);
    }
    return words;
}

bool webPageShown() {
    return talmir_web_in_page() != 0;
}

}  // namespace platform::display
