#include "display/web.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "core/clock.h"
#include "core/utf8.h"
#include "display/characters.h"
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

InputEvent event(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

class WebBackend : public Backend {
public:
    explicit WebBackend(InputSink sink) : sink_(std::move(sink)) {}

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override { talmir_web_cursor(visible ? 1 : 0); }
    void cursorMovedByProgram(int x, int y) override;
    void textInputChanged(bool enabled) override { textFromKeys_ = !enabled; }

private:
    bool handle(PageEvent kind, const PageFields& f);  // true when it gave the program input
    bool handleKey(PageEvent kind, const PageFields& f);
    bool handleCharacter(int32_t codePoint, bool fromKey);
    bool handleMove(int x, int y);
    bool handleButton(PageEvent kind, const PageFields& f);
    bool handleWheel(const PageFields& f);
    bool endAsAKeyWould();
    void deliver(const InputEvent& e) { sink_.deliver(e); }

    InputSink sink_;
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

bool WebBackend::handleCharacter(int32_t codePoint, bool fromKey) {
    // With the input method off only the keys' own printable ASCII is typed.
    if (codePoint <= 0 || (textFromKeys_ && (codePoint < 0x20 || codePoint > 0x7E))) return false;
    if (textFromKeys_ && !fromKey) return false;
    // Nothing beyond the basic plane has a code page 932 form.
    if (codePoint > 0xFFFF) return false;
    const std::string utf8 = utf8Of(static_cast<char32_t>(codePoint));
    bool any = false;
    for (uint16_t ch : cp932Characters(utf8ToCp932Dropping(utf8))) {
        InputEvent e = event(Kind::Char);
        e.ch = ch;
        e.fromKey = fromKey;
        deliver(e);
        any = true;
    }
    return any;
}

// Every key makes a key message, so that every key press reaches the
// program (and closes the saver): one at a place the page's table has no
// code for (0) gets VK_UNASSIGNED.
bool WebBackend::handleKey(PageEvent kind, const PageFields& f) {
    InputEvent k = event(kind == PageEvent::KeyDown ? Kind::KeyDown : Kind::KeyUp);
    k.vk = f.vk != 0 ? static_cast<uint16_t>(f.vk) : static_cast<uint16_t>(VK_UNASSIGNED);
    k.shift = (f.modifiers & kShift) != 0;
    k.ctrl = (f.modifiers & kCtrl) != 0;
    k.alt = (f.modifiers & kAlt) != 0;
    deliver(k);
    // The character follows its key, as the host's text would.
    if (kind == PageEvent::KeyDown && !(f.modifiers & (kCtrl | kAlt)))
        handleCharacter(f.character, true);
    return true;
}

bool WebBackend::handleMove(int x, int y) {
    if (!lastHost_) {
        // The page learns where the pointer is only when it moves: the first
        // position is where the cursor already is, not a jump to it.
        const POINT at = sink_.cursor();
        offsetX_ = at.x - x;
        offsetY_ = at.y - y;
    }
    lastHost_ = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    const int toX = x + offsetX_;
    const int toY = y + offsetY_;
    const POINT at = sink_.cursor();
    if (at.x == toX && at.y == toY) return false;
    InputEvent m = event(Kind::MouseMove);
    m.x = toX;
    m.y = toY;
    deliver(m);
    return true;
}

void WebBackend::cursorMovedByProgram(int x, int y) {
    if (!lastHost_) return;  // the first host position is taken as the cursor's anyway
    offsetX_ = x - lastHost_->x;
    offsetY_ = y - lastHost_->y;
}

bool WebBackend::handleButton(PageEvent kind, const PageFields& f) {
    static constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle,
                                               MouseButton::Right};
    if (f.button < 0 || f.button > 2) return false;
    handleMove(f.x, f.y);  // the press happens where the pointer is
    InputEvent b = event(kind == PageEvent::ButtonDown ? Kind::ButtonDown : Kind::ButtonUp);
    b.button = kButtons[f.button];
    b.shift = (f.modifiers & kShift) != 0;
    b.ctrl = (f.modifiers & kCtrl) != 0;
    deliver(b);
    return true;
}

// The platform knows no wheel. A turn of it is taken as a click of the
// middle button, so that it closes the saver as any button does.
bool WebBackend::handleWheel(const PageFields& f) {
    for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp}) {
        InputEvent b = event(kind);
        b.button = MouseButton::Middle;
        b.shift = (f.modifiers & kShift) != 0;
        b.ctrl = (f.modifiers & kCtrl) != 0;
        deliver(b);
    }
    return true;
}

// Leaving the full screen is the user's doing, as a key would be: a Shift
// key, which types nothing into a prompt that the saver may show next.
bool WebBackend::endAsAKeyWould() {
    for (Kind kind : {Kind::KeyDown, Kind::KeyUp}) {
        InputEvent k = event(kind);
        k.vk = VK_SHIFT;
        k.shift = kind == Kind::KeyDown;
        deliver(k);
    }
    return true;
}

bool WebBackend::handle(PageEvent kind, const PageFields& f) {
    switch (kind) {
        case PageEvent::KeyDown:
        case PageEvent::KeyUp:
            return handleKey(kind, f);
        case PageEvent::Text:
            return handleCharacter(f.character, false);
        case PageEvent::Move:
            return handleMove(f.x, f.y);
        case PageEvent::ButtonDown:
        case PageEvent::ButtonUp:
            return handleButton(kind, f);
        case PageEvent::Wheel:
            return handleWheel(f);
        case PageEvent::FocusLost:
            deliver(event(Kind::FocusLost));
            return true;
        case PageEvent::FocusGained:
            deliver(event(Kind::FocusGained));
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
