// Records the messages a test window receives, in order and with how each
// came (sent straight to the procedure, or taken from the queue and
// dispatched), so that a test can compare them with a table of the messages
// it expects.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace testing_support {

// How a message reached the window procedure: SendMessage (and every call
// the platform makes itself), or the queue through dispatch() below.
enum class Delivery { Sent, Posted };

struct RecordedMessage {
    HWND window{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Delivery delivery = Delivery::Sent;
};

// One row of an expected sequence. A parameter left empty is not compared;
// an optional row may be missing from the record.
struct ExpectedMessage {
    ExpectedMessage(UINT message, Delivery delivery, std::optional<WPARAM> wParam = std::nullopt,
                    std::optional<LPARAM> lParam = std::nullopt, bool optional = false)
        : message(message),
          delivery(delivery),
          wParam(wParam),
          lParam(lParam),
          optional(optional) {}

    UINT message;
    Delivery delivery;
    std::optional<WPARAM> wParam;
    std::optional<LPARAM> lParam;
    bool optional;
};

inline constexpr std::nullopt_t kAny = std::nullopt;
inline constexpr bool kOptional = true;

class MessageRecorder {
public:
    // The class "RecorderWindow" with a procedure that records every message
    // and then asks `answer` (when set) or DefWindowProc for the result.
    static void registerClass(UINT classStyle = 0);
    static MessageRecorder& instance();

    void clear() { messages_.clear(); }
    const std::vector<RecordedMessage>& messages() const { return messages_; }
    std::vector<RecordedMessage> of(HWND window) const;

    // Returns true and sets *result to answer a message itself.
    std::function<bool(const RecordedMessage&, LRESULT* result)> answer;

    void record(const RecordedMessage& m) { messages_.push_back(m); }

    // The queue's message being dispatched, until its procedure is entered.
    const MSG* dispatching = nullptr;

private:
    std::vector<RecordedMessage> messages_;
};

LRESULT RecorderWindowProc(HWND, UINT, WPARAM, LPARAM);

// "" when `actual` matches `expected` (skipping optional entries that are
// absent), else a description of the first difference.
std::string compareMessages(const std::vector<RecordedMessage>& actual,
                            const std::vector<ExpectedMessage>& expected);

// DispatchMessage, with the message recorded as taken from the queue.
LONG dispatch(const MSG& msg);

// Runs the queue until it is empty, translating and dispatching what it holds.
void pumpMessages();

}  // namespace testing_support
