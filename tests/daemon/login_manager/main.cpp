// A stand-in for the login manager on a test's private system bus: just
// what the screen-saver daemon's helper asks of it to start and stay. Its
// Inhibit hands out one end of a pipe, as the real one hands out a lock
// that holds while the end is open; every other call gets an empty reply.
// Usage: login_manager_stand_in ADDRESS  (ends when the bus goes away)
#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kName = "org.freedesktop.login1";

void answer(DBusConnection* bus, DBusMessage* call, std::vector<int>& locks) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (std::strcmp(dbus_message_get_member(call), "Inhibit") == 0) {
        int ends[2];
        if (pipe(ends) == 0) {
            dbus_message_append_args(reply, DBUS_TYPE_UNIX_FD, &ends[1], DBUS_TYPE_INVALID);
            close(ends[1]);
            locks.push_back(ends[0]);
        }
    }
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: login_manager_stand_in ADDRESS\n");
        return 2;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(argv[1], &error);
    if (!bus || !dbus_bus_register(bus, &error) ||
        dbus_bus_request_name(bus, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "login_manager_stand_in: %s\n",
                     dbus_error_is_set(&error) ? error.message : "the name is taken");
        return 1;
    }
    std::vector<int> locks;
    while (dbus_connection_read_write(bus, -1)) {
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
                std::fprintf(stderr, "login_manager_stand_in: %s.%s\n",
                             dbus_message_get_interface(message), dbus_message_get_member(message));
                answer(bus, message, locks);
            }
            dbus_message_unref(message);
        }
    }
    return 0;
}
