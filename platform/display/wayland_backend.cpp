#include "display/wayland_backend.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/display_lost.h"
#include "display/display_server.h"
#include "display/host_scale.h"
#include "display/wayland_buffers.h"
#include "display/wayland_cursor.h"
#include "display/wayland_input.h"
#include "display/x11_window.h"
#include "gdi/screen.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "platform.h"
#include "xdg-shell-client-protocol.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// Configure events waited for before the compositor is taken to give none.
constexpr int kConfigureRounds = 4;

// A commit makes the compositor give back the buffer it showed before, at
// once: a wait that watched the connection then would wake for that alone,
// a second time every frame. Up to this long after a commit the connection
// is left unwatched and read when the wait ends, which delays input by at
// most that much (a frame of the saver's animation is 50 ms).
constexpr int kUnwatchedAfterCommitMs = 60;

std::string socketName() {
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    return socket && *socket ? socket : "wayland-0";
}

class WaylandBackend final : public Backend {
public:
    WaylandBackend(wl_display* display, InputSink sink)
        : display_(display),
          input_(std::move(sink), 1,
                 [this](wl_pointer* pointer, uint32_t serial, wayland::CursorShown shown) {
                     cursor_.apply(pointer, serial, shown);
                 }) {}
    ~WaylandBackend() override;
    WaylandBackend(const WaylandBackend&) = delete;
    WaylandBackend& operator=(const WaylandBackend&) = delete;

    // The globals, and the window made full screen, unmapped, at the size
    // the compositor gives it; false when any of that cannot be had.
    bool connect(const std::string& title);
    int width() const { return width_; }
    int height() const { return height_; }
    void useScale(int scale);

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override;
    // A Wayland client cannot move the pointer.
    void cursorMovedByProgram(int, int) override {}
    // No input method of the host's composes for this window: the keys type
    // their own characters whether the platform's is on or off.
    void textInputChanged(bool) override {}
    void windowShown() override;

    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}
    static void onPing(void*, xdg_wm_base* base, uint32_t serial) {
        xdg_wm_base_pong(base, serial);
    }
    static void onSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial);
    static void onToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                    wl_array*);
    static void onClose(void* data, xdg_toplevel*);

private:
    void show(gdi::Screen& screen);
    bool showDue() const { return wholeScreenPending_ && shown_ && mapped_ && !unfit_; }
    void sleep(int timeout);
    void checkConnection();
    [[noreturn]] void lose();

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    // The compositor's own keys (switching windows, its overview...) held
    // off while the window has the keyboard, as the X backend's grab and
    // the sdl backend's keyboard grab hold them; where the compositor can.
    zwp_keyboard_shortcuts_inhibit_manager_v1* inhibitManager_ = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor_ = nullptr;
    wayland::ThemeCursor cursor_;
    wayland::SeatInput input_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    std::optional<wayland::ShmBuffers> buffers_;
    bool configured_ = false;
    int offeredWidth_ = 0;  // the last toplevel configure's, applied with the surface's
    int offeredHeight_ = 0;
    int width_ = 0;  // the surface's, in host pixels
    int height_ = 0;
    bool mapped_ = false;             // from the platform's first window on
    bool lost_ = false;               // the compositor went away
    gdi::Screen* shown_ = nullptr;    // shown again when the compositor resizes the window
    bool wholeScreenPending_ = true;  // new, resized, or not shown yet: show everything
    bool unfit_ = false;              // no buffers of the window's size: wait for another size
    bool committed_ = false;          // since the connection was last read
    std::vector<Rect> dirty_;         // reused every frame: presenting allocates nothing
};

const wl_registry_listener kRegistryListener = {WaylandBackend::onGlobal,
                                                WaylandBackend::onGlobalRemove};
const xdg_wm_base_listener kWmBaseListener = {WaylandBackend::onPing};
const xdg_surface_listener kSurfaceListener = {WaylandBackend::onSurfaceConfigure};
const xdg_toplevel_listener kToplevelListener = {WaylandBackend::onToplevelConfigure,
                                                 WaylandBackend::onClose, nullptr, nullptr};

void WaylandBackend::onGlobal(void* data, wl_registry* registry, uint32_t name,
                              const char* interface, uint32_t version) {
    auto* self = static_cast<WaylandBackend*>(data);
    const std::string_view named = interface;
    if (named == wl_compositor_interface.name && !self->compositor_)
        self->compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (named == wl_shm_interface.name && !self->shm_)
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (named == xdg_wm_base_interface.name && !self->wmBase_) {
        self->wmBase_ =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(self->wmBase_, &kWmBaseListener, self);
    } else if (named == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name &&
               !self->inhibitManager_) {
        self->inhibitManager_ =
            static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(wl_registry_bind(
                registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
    } else if (named == wl_seat_interface.name)
        self->input_.bindSeat(registry, name, version);
}

void WaylandBackend::onToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                         wl_array*) {
    auto* self = static_cast<WaylandBackend*>(data);
    self->offeredWidth_ = width;
    self->offeredHeight_ = height;
}

// The size comes with the surface's configure, which is answered at once;
// the next commit, which presenting the whole screen makes, takes it on.
void WaylandBackend::onSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* self = static_cast<WaylandBackend*>(data);
    xdg_surface_ack_configure(surface, serial);
    self->configured_ = true;
    // No size: the window keeps the one it has.
    if (self->offeredWidth_ <= 0 || self->offeredHeight_ <= 0) return;
    if (self->offeredWidth_ == self->width_ && self->offeredHeight_ == self->height_) return;
    self->width_ = self->offeredWidth_;
    self->height_ = self->offeredHeight_;
    self->wholeScreenPending_ = true;
    self->unfit_ = false;
}

// The compositor's close asks the program as the system's close would; the
// saver refuses it, so it is no way around the saver.
void WaylandBackend::onClose(void* data, xdg_toplevel*) {
    InputEvent c;
    c.kind = Kind::SysCommand;
    c.command = SC_CLOSE;
    static_cast<WaylandBackend*>(data)->input_.deliver(c);
}

bool WaylandBackend::connect(const std::string& title) {
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The globals, then the seat's capabilities, then its keyboard's keymap.
    for (int round = 0; round < 3; ++round)
        if (wl_display_roundtrip(display_) < 0) return false;
    if (!compositor_ || !shm_ || !wmBase_) return false;
    cursor_.useSources(compositor_, shm_);
    surface_ = wl_compositor_create_surface(compositor_);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(wmBase_, surface_);
    xdg_surface_add_listener(xdgSurface_, &kSurfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, title.c_str());
    xdg_toplevel_set_app_id(toplevel_, "talmir");
    xdg_toplevel_set_fullscreen(toplevel_, nullptr);
    // The window hides all below it: the compositor need not draw that.
    wl_region* everything = wl_compositor_create_region(compositor_);
    wl_region_add(everything, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(surface_, everything);
    wl_region_destroy(everything);
    // A commit without a buffer: the compositor answers with the size, and
    // shows nothing until a buffer comes.
    wl_surface_commit(surface_);
    for (int round = 0; round < kConfigureRounds && !configured_; ++round)
        if (wl_display_roundtrip(display_) < 0) return false;
    return configured_ && width_ > 0 && height_ > 0;
}

void WaylandBackend::useScale(int scale) {
    input_.useScale(scale);
    buffers_.emplace(display_, scale, wayland::ShmBuffers::Spare::None);
}

// Every object goes before the connection closes; on a connection whose
// compositor has gone, nothing more is sent.
WaylandBackend::~WaylandBackend() {
    buffers_.reset();
    if (inhibitor_) zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
    if (inhibitManager_) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(inhibitManager_);
    input_.drop();
    cursor_.release();
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
    if (surface_) wl_surface_destroy(surface_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    if (!lost_) wl_display_flush(display_);
    wl_display_disconnect(display_);
}

// A buffer given to a surface that is not shown yet would map it: nothing
// is until the platform's first window shows. The pending whole picture is
// taken before presenting: waiting for a free buffer runs the connection's
// events, and a new size that comes then asks for it again, to be shown at
// the next wait.
void WaylandBackend::show(gdi::Screen& screen) {
    const bool whole = std::exchange(wholeScreenPending_, false);
    bool shown = false;
    if (mapped_ && buffers_) {
        // Buffers that cannot be had are not asked for again at every
        // wake-up, which would never sleep: a new size may give them.
        unfit_ = !buffers_->fit(shm_, width_, height_);
        const auto extent = whole ? Presenter::Extent::Everything : Presenter::Extent::Changes;
        shown = !unfit_ &&
                buffers_->present(surface_, screen, dirty_, extent) == Presenter::Outcome::Shown;
    }
    if (!shown) wholeScreenPending_ = true;
}

void WaylandBackend::present(gdi::Screen& screen) {
    shown_ = &screen;
    if (lost_) return;
    screen.takeDirty(dirty_);
    show(screen);
    if (buffers_ && buffers_->takeCommitted()) committed_ = true;
}

// Sent with the next wait, after what the program drew with it.
void WaylandBackend::cursorVisibilityChanged(bool visible) {
    if (lost_) return;
    input_.showCursor(visible ? wayland::CursorShown::Shown : wayland::CursorShown::Hidden);
}

void WaylandBackend::windowShown() {
    if (mapped_ || lost_) return;
    mapped_ = true;
    wholeScreenPending_ = true;
    if (inhibitManager_ && input_.seat() && !inhibitor_)
        inhibitor_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(
            inhibitManager_, surface_, input_.seat());
}

[[noreturn]] void WaylandBackend::lose() {
    lost_ = true;
    throw DisplayLost{"lost the Wayland display \"" + socketName() + "\": its compositor ended"};
}

void WaylandBackend::checkConnection() {
    if (wl_display_get_error(display_) != 0) lose();
}

// One poll on the connection until the timeout, with what was queued to
// send sent first; whatever came is dispatched to the listeners. Right after
// a commit, a short sleep leaves the connection unwatched and reads it at
// its end.
void WaylandBackend::sleep(int timeout) {
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0) lose();
    // Dispatching may have given input or a new size: no sleep then.
    if (input_.pending() || showDue()) {
        wl_display_cancel_read(display_);
        return;
    }
    short events = POLLIN;
    if (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display_);
            lose();
        }
        events |= POLLOUT;  // the rest goes once the socket takes it
    }
    if (committed_ && events == POLLIN && timeout >= 0 && timeout <= kUnwatchedAfterCommitMs) {
        poll(nullptr, 0, timeout);
        timeout = 0;
    }
    committed_ = false;
    pollfd watched = {wl_display_get_fd(display_), events, 0};
    const int ready = poll(&watched, 1, timeout);
    if (ready > 0 && (watched.revents & (POLLIN | POLLERR | POLLHUP))) {
        if (wl_display_read_events(display_) < 0) lose();
    } else {
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) lose();
}

WaitOutcome WaylandBackend::wait(std::optional<uint32_t> deadline) {
    for (;;) {
        checkConnection();
        if (input_.handOver()) return WaitOutcome::Ready;
        if (showDue()) present(*shown_);
        const uint32_t now = clock().now();
        input_.repeatDue(now);
        if (input_.handOver()) return WaitOutcome::Ready;
        int timeout = -1;  // no timer: sleep until the compositor has something
        if (deadline) {
            timeout = static_cast<int32_t>(*deadline - now);
            if (timeout <= 0) return WaitOutcome::Ready;
        }
        if (const std::optional<uint32_t> repeat = input_.nextRepeat()) {
            const int untilRepeat = std::max(static_cast<int32_t>(*repeat - now), 0);
            timeout = timeout < 0 ? untilRepeat : std::min(timeout, untilRepeat);
        }
        sleep(timeout);
    }
}

}  // namespace

SdlStart startWaylandSaver(const SdlOptions& options) {
    if (options.windowed || options.hostWindow || chosenDisplayServer() != DisplayServer::Wayland)
        return {};
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return {};
    auto backend = std::make_unique<WaylandBackend>(display, options.sink);
    if (!backend->connect(options.title)) return {};
    // As the sdl backend chooses it, by the output's rows; the desktop's
    // resources are those of the X server DISPLAY names, if any.
    const int scale =
        hostScale(options.scale, backend->height(), [] { return x11::resourceDatabase(); });
    if (scale < 1 || backend->width() < scale || backend->height() < scale) return {};
    backend->useScale(scale);
    const int width = options.width.value_or(backend->width() / scale);
    const int height = options.height.value_or(backend->height() / scale);
    return {std::move(backend), width, height, "wayland-" + socketName()};
}

}  // namespace platform::display
