#include "display/sdl_keymap.h"
#include "display/sdl_wayland_queue.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
// The XKB protocol header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform::display {

namespace {

// The X server's core keyboard, on a connection of our own: its keymap, and
// word of every change to it (another layout set, a layout group switched).
class XKeymap : public KeymapSource {
public:
    ~XKeymap() override {
        layout_.reset();
        if (connection_) xcb_disconnect(connection_);
    }
    bool connect(const char* display);
    const KeyboardLayout* current() override;

private:
    void load();
    void handle(const xcb_generic_event_t* event);

    xcb_connection_t* connection_ = nullptr;
    int32_t device_ = -1;
    uint8_t firstEvent_ = 0;
    uint32_t group_ = 0;
    std::unique_ptr<KeyboardLayout> layout_;
};

bool XKeymap::connect(const char* display) {
    connection_ = xcb_connect(display, nullptr);
    if (!connection_ || xcb_connection_has_error(connection_)) return false;
    if (!xkb_x11_setup_xkb_extension(
            connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent_, nullptr))
        return false;
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
    if (device_ < 0) return false;
    constexpr uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                 XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr uint16_t kMapParts =
        XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
        XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
        XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH |
                          XCB_XKB_STATE_PART_GROUP_LOCK;
    details.stateDetails = details.affectState;
    xcb_xkb_select_events_aux(connection_, static_cast<xcb_xkb_device_spec_t>(device_), kEvents, 0,
                              0, kMapParts, kMapParts, &details);
    load();
    return layout_ != nullptr;
}

void XKeymap::load() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(KeyboardLayout::context(), connection_,
                                                        device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return;  // the layout in force stays
    if (xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, device_)) {
        group_ = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
        xkb_state_unref(state);
    }
    layout_ = KeyboardLayout::fromKeymap(keymap);
    if (layout_) layout_->setGroup(group_);
}

// Every XKB event begins alike; the kind is its second byte.
struct XkbEventHead {
    uint8_t responseType;
    uint8_t xkbType;
};

void XKeymap::handle(const xcb_generic_event_t* event) {
    if ((event->response_type & 0x7F) != firstEvent_) return;
    const auto* head = reinterpret_cast<const XkbEventHead*>(event);
    switch (head->xkbType) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
            load();
            break;
        case XCB_XKB_STATE_NOTIFY: {
            const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
            group_ = state->group;
            if (layout_) layout_->setGroup(group_);
            break;
        }
        default:
            break;
    }
}

const KeyboardLayout* XKeymap::current() {
    if (!connection_ || xcb_connection_has_error(connection_)) return layout_.get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(event);
        std::free(event);
    }
    return layout_.get();
}

// The compositor's keymap, from a keyboard of our own on the seat, on SDL's
// connection but with a queue of its own that only this reads.
class WaylandKeymap : public KeymapSource {
public:
    explicit WaylandKeymap(wl_display* display) : display_(display) {}
    ~WaylandKeymap() override;
    bool connect();
    const KeyboardLayout* current() override {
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
    self->seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 4u)));
    wl_seat_add_listener(self->seat_, &seatListener, self);
}

void WaylandKeymap::onCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* self = static_cast<WaylandKeymap*>(data);
    const bool has = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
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
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            if (auto layout =
                    KeyboardLayout::fromText(std::string_view(static_cast<char*>(text), size))) {
                self->layout_ = std::move(layout);
                self->layout_->setGroup(self->group_);
            }
            munmap(text, size);
        }
    }
    close(fd);
}

void WaylandKeymap::onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t,
                                uint32_t group) {
    auto* self = static_cast<WaylandKeymap*>(data);
    self->group_ = group;
    if (self->layout_) self->layout_->setGroup(group);
}

bool WaylandKeymap::connect() {
    if (!queue_.open(display_, &registryListener, this)) return false;
    // The seat, then its keyboard, then the keyboard's keymap.
    for (int round = 0; round < 3; ++round) queue_.roundtrip();
    return layout_ != nullptr;
}

WaylandKeymap::~WaylandKeymap() {
    layout_.reset();
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (seat_) wl_seat_destroy(seat_);
}

}  // namespace

std::unique_ptr<KeymapSource> KeymapSource::create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return nullptr;
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        auto source = std::make_unique<WaylandKeymap>(info.info.wl.display);
        if (!source->connect()) return nullptr;
        return source;
    }
    if (info.subsystem == SDL_SYSWM_X11) {
        auto source = std::make_unique<XKeymap>();
        if (!source->connect(XDisplayString(info.info.x11.display))) return nullptr;
        return source;
    }
    return nullptr;
}

}  // namespace platform::display
