/*
 * Opens a private xcb connection to an X server, reads the core keyboard's keymap through
 * xkbcommon and keeps it matched to the server. connectKeymap() hands out an XKeymap only once
 * connect() has selected XKB events and load() has built a first layout. After that nothing runs
 * by itself: each call to current() drains the queued events, which rebuild the layout or switch
 * its group, and then returns the result.
 */
#include "display/x11_keymap.h"

// The XKB protocol header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace platform::display::x11 {

namespace {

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
    // xcb_connect reports failure through an error state on the connection it returns, which must
    // still be disconnected; the destructor does that after a false return here.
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
    // Selected before load() reads the keymap, so a change made during the read arrives as an
    // event instead of being missed. The two zeros clear nothing and select no event type whole,
    // leaving the choice to the map parts and details.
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
    // A rebuilt layout needs the group set again; if the state could not be read, group_ still
    // holds the last one known.
    if (layout_) layout_->setGroup(group_);
}

// Every XKB event begins alike; the kind is its second byte.
struct XkbEventHead {
    uint8_t responseType;
    uint8_t xkbType;
};

void XKeymap::handle(const xcb_generic_event_t* event) {
    // The top bit marks an event sent by another client: with a first event of 85, both 85 and 213
    // (85 + 128) match.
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

// Never blocks, as it polls. A later call may replace the layout, so the returned pointer should
// not be kept across calls. Once the connection fails, the last layout stays in use.
const KeyboardLayout* XKeymap::current() {
    if (!connection_ || xcb_connection_has_error(connection_)) return layout_.get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(event);
        std::free(event);
    }
    return layout_.get();
}

}  // namespace

std::unique_ptr<KeymapSource> connectKeymap(const char* display) {
    auto source = std::make_unique<XKeymap>();
    if (!source->connect(display)) return nullptr;
    return source;
}

}  // namespace platform::display::x11
