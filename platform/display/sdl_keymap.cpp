/*
 * Finds the keyboard layout behind an SDL window and follows its changes. keymapSourceOf asks SDL
 * which window system the window is on and makes the source for it. On Wayland the registry
 * announces a seat, the seat a keyboard, and the keyboard its keymap and layout group, the
 * listener of each step setting up the next. After connect, further events wait in the private
 * queue until current() runs their listeners, so the layout is as fresh as the last call.
 */
#include "display/sdl_keymap.h"

#include "display/sdl_wayland_queue.h"
#include "display/wayland_keymap.h"
#include "display/x11_keymap.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <string_view>

namespace platform::display {

namespace {

// The compositor's keymap, from a keyboard of our own on the seat, on SDL's
// connection but with a queue of its own that only this reads.
class WaylandKeymap : public KeymapSource {
public:
    explicit WaylandKeymap(wl_display* display) : display_(display) {}
    ~WaylandKeymap() override;
    bool connect();
    const KeyboardLayout* current() override {
        // Runs the listeners of events already queued and never waits for new ones. A new keymap
        // replaces layout_ here, so a pointer from an earlier call must not be kept.
        if (queue_.get()) wl_display_dispatch_queue_pending(display_, queue_.get());
        return layout_.get();
    }

    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}
    static void onCapabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void onSeatName(void*, wl_seat*, const char*) {}
    static void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
    static void onEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void onLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void onKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t,
                            uint32_t group);
    static void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

private:
    wl_display* display_;
    PrivateQueue queue_;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    uint32_t group_ = 0;
    std::unique_ptr<KeyboardLayout> layout_;
};

const wl_registry_listener registryListener = {WaylandKeymap::onGlobal,
                                               WaylandKeymap::onGlobalRemove};
const wl_seat_listener seatListener = {WaylandKeymap::onCapabilities, WaylandKeymap::onSeatName};
const wl_keyboard_listener keyboardListener = {
    WaylandKeymap::onKeymap, WaylandKeymap::onEnter,     WaylandKeymap::onLeave,
    WaylandKeymap::onKey,    WaylandKeymap::onModifiers, WaylandKeymap::onRepeatInfo};

void WaylandKeymap::onGlobal(void* data, wl_registry* registry, uint32_t name,
                             const char* interface, uint32_t version) {
    auto* self = static_cast<WaylandKeymap*>(data);
    if (std::string_view(interface) != wl_seat_interface.name || self->seat_) return;
    // Only the first seat announced is followed. Version 4 is the limit because keyboardListener
    // handles the events up to repeat_info, which came with that version.
    self->seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 4u)));
    wl_seat_add_listener(self->seat_, &seatListener, self);
}

void WaylandKeymap::onCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* self = static_cast<WaylandKeymap*>(data);
    const bool has = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // This event comes again when a keyboard is plugged in or removed. After a removal layout_
    // stays, so keys still find the last layout known.
    if (has && !self->keyboard_) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &keyboardListener, self);
    } else if (!has && self->keyboard_) {
        wl_keyboard_destroy(self->keyboard_);
        self->keyboard_ = nullptr;
    }
}

void WaylandKeymap::onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* self = static_cast<WaylandKeymap*>(data);
    // A keymap that cannot be read leaves the one before it in use. A new one starts in the group
    // last reported, which onModifiers keeps even while there is no layout.
    if (auto layout = wayland::readKeymap(format, fd, size)) {
        self->layout_ = std::move(layout);
        self->layout_->setGroup(self->group_);
    }
}

void WaylandKeymap::onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t,
                                uint32_t group) {
    auto* self = static_cast<WaylandKeymap*>(data);
    self->group_ = group;
    if (self->layout_) self->layout_->setGroup(group);
}

// False when the queue does not open or no readable keymap came. What a listener asks for is
// answered only in a later round trip, so each link of the chain needs a round of its own.
bool WaylandKeymap::connect() {
    if (!queue_.open(display_, &registryListener, this)) return false;
    // The seat, then its keyboard, then the keyboard's keymap.
    for (int round = 0; round < 3; ++round) queue_.roundtrip();
    return layout_ != nullptr;
}

WaylandKeymap::~WaylandKeymap() {
    layout_.reset();
    // Destroyed here because queue_, a member, goes only after this body: neither object may
    // outlive the queue its events are put on.
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (seat_) wl_seat_destroy(seat_);
}

}  // namespace

std::unique_ptr<KeymapSource> keymapSourceOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version before it fills in the rest, and the call fails without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return nullptr;
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        auto source = std::make_unique<WaylandKeymap>(info.info.wl.display);
        if (!source->connect()) return nullptr;
        return source;
    }
    if (info.subsystem == SDL_SYSWM_X11) {
        return x11::connectKeymap(XDisplayString(info.info.x11.display));
    }
    return nullptr;
}

}  // namespace platform::display
