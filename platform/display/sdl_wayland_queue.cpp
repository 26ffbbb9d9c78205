/*
 * Gives one client its own event queue on a shared display connection, released again in the
 * reverse order of its making.
 */
#include "display/sdl_wayland_queue.h"

namespace platform::display {

bool PrivateQueue::open(wl_display* display, const wl_registry_listener* listener, void* data) {
    display_ = display;
    queue_ = wl_display_create_queue(display_);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!queue_ || !wrapper_) return false;
    // Set on the wrapper before the registry is requested: new proxies inherit their creator's
    // queue, while the display itself keeps its own.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    wl_registry_add_listener(registry_, listener, data);
    return true;
}

PrivateQueue::~PrivateQueue() {
    if (registry_) wl_registry_destroy(registry_);
    if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
    if (queue_) wl_event_queue_destroy(queue_);
}

}  // namespace platform::display
