// A queue of our own on SDL's Wayland connection, and the registry seen
// through it: what is bound from that registry sends its events to this
// queue, so our listeners run only when we dispatch it, never inside SDL's
// own dispatching.
#pragma once

#include <wayland-client.h>

namespace platform::display {

class PrivateQueue {
public:
    PrivateQueue() = default;
    ~PrivateQueue();
    PrivateQueue(const PrivateQueue&) = delete;
    PrivateQueue& operator=(const PrivateQueue&) = delete;

    // Makes the queue and asks for the registry's globals, which reach
    // `listener` at the next roundtrip. False when the queue cannot be had.
    bool open(wl_display* display, const wl_registry_listener* listener, void* data);
    wl_event_queue* get() const { return queue_; }
    void roundtrip() const { wl_display_roundtrip_queue(display_, queue_); }

private:
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr;
    wl_registry* registry_ = nullptr;
};

}  // namespace platform::display
