// Records the messages a test window receives, in order, so that a test can
// compare them with a table of the messages it expects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

namespace testing_support {

struct RecordedMessage {
    HWND window{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// One expected message; `optional` ones may be missing from the record.
struct ExpectedMessage {
    UINT message = 0;
    bool checkWParam = false;
    WPARAM wParam = 0;
    bool optional = false;
};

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

private:
    std::vector<RecordedMessage> messages_;
};

LRESULT RecorderWindowProc(HWND, UINT, WPARAM, LPARAM);

// "" when `actual` matches `expected` (skipping optional entries that are
// absent), else a description of the first difference.
std::string compareMessages(const std::vector<RecordedMessage>& actual,
                            const std::vector<ExpectedMessage>& expected);

// Runs the queue until it is empty, dispatching what it holds.
void pumpMessages();

}  // namespace testing_support
