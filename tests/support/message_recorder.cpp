/*
 * Tells sent messages from queued ones and checks the record against a table. dispatch() leaves a
 * pointer to its message in the shared recorder; the window procedure compares what it receives
 * with that message, clears the pointer and records the result. Queued messages must therefore go
 * through dispatch() or pumpMessages(), or they are recorded as sent.
 */
#include "support/message_recorder.h"

#include <cstdio>

namespace testing_support {

namespace {

bool isTheDispatchedOne(const MSG* msg, const RecordedMessage& m) {
    return msg && msg->hwnd == m.window && msg->message == m.message && msg->wParam == m.wParam &&
           msg->lParam == m.lParam;
}

bool matches(const RecordedMessage& actual, const ExpectedMessage& want) {
    return actual.message == want.message && actual.delivery == want.delivery &&
           (!want.wParam || actual.wParam == *want.wParam) &&
           (!want.lParam || actual.lParam == *want.lParam);
}

const char* nameOf(Delivery d) {
    return d == Delivery::Sent ? "sent" : "posted";
}

std::string describe(const RecordedMessage& m) {
    char buffer[96];
    // Going through 32 bits keeps a negative lParam from being widened: -1 prints as 0xFFFFFFFF
    // even where long has 64 bits.
    std::snprintf(buffer, sizeof buffer, "0x%04X %s wParam 0x%X lParam 0x%lX", m.message,
                  nameOf(m.delivery), static_cast<unsigned>(m.wParam),
                  static_cast<unsigned long>(static_cast<uint32_t>(m.lParam)));
    return buffer;
}

std::string describe(const ExpectedMessage& m) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "0x%04X %s", m.message, nameOf(m.delivery));
    std::string text = buffer;
    if (m.wParam) {
        std::snprintf(buffer, sizeof buffer, " wParam 0x%X", static_cast<unsigned>(*m.wParam));
        text += buffer;
    }
    if (m.lParam) {
        std::snprintf(buffer, sizeof buffer, " lParam 0x%lX",
                      static_cast<unsigned long>(static_cast<uint32_t>(*m.lParam)));
        text += buffer;
    }
    return text;
}

}  // namespace

void MessageRecorder::registerClass(UINT classStyle) {
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &RecorderWindowProc;
    wc.hInstance = HINSTANCE{1};
    wc.lpszClassName = "RecorderWindow";
    RegisterClass(&wc);
}

// One recorder serves every window, so messages and `answer` stay from one test to the next until
// they are reset.
MessageRecorder& MessageRecorder::instance() {
    static MessageRecorder recorder;
    return recorder;
}

std::vector<RecordedMessage> MessageRecorder::of(HWND window) const {
    std::vector<RecordedMessage> out;
    for (const auto& m : messages_)
        if (m.window == window) out.push_back(m);
    return out;
}

LRESULT RecorderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder& r = MessageRecorder::instance();
    RecordedMessage m{window, message, wParam, lParam, Delivery::Sent};
    // DispatchMessage calls the procedure first: whatever arrives while that
    // call runs was sent.
    if (isTheDispatchedOne(r.dispatching, m)) m.delivery = Delivery::Posted;
    // Cleared before `answer` or DefWindowProc runs, so that an identical message sent from there
    // counts as sent.
    r.dispatching = nullptr;
    r.record(m);
    LRESULT result = 0;
    if (r.answer && r.answer(m, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

// Walks both lists once and never goes back. An optional row that does not match is skipped, but
// one that matches takes the message at once: with an optional A followed by a required A, a
// single A fills row 0, and row 1 reports "got nothing".
std::string compareMessages(const std::vector<RecordedMessage>& actual,
                            const std::vector<ExpectedMessage>& expected) {
    size_t a = 0;
    for (size_t e = 0; e < expected.size(); ++e) {
        const ExpectedMessage& want = expected[e];
        if (a < actual.size() && matches(actual[a], want)) {
            ++a;
            continue;
        }
        if (want.optional) continue;
        return "row " + std::to_string(e) + ": expected " + describe(want) + ", got " +
               (a < actual.size() ? describe(actual[a]) : std::string("nothing"));
    }
    if (a < actual.size()) return "unexpected " + describe(actual[a]) + " after the table";
    return "";
}

LONG dispatch(const MSG& msg) {
    MessageRecorder& r = MessageRecorder::instance();
    r.dispatching = &msg;
    const LONG result = DispatchMessage(&msg);
    // The message may have gone to a window with another procedure, which leaves the pointer set;
    // it must not outlive the caller's MSG.
    r.dispatching = nullptr;
    return result;
}

void pumpMessages() {
    MSG msg;
    // No window and a 0, 0 range take every message of the thread. Messages posted during a pass,
    // such as the characters from TranslateMessage, are taken by later passes.
    while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        dispatch(msg);
    }
}

}  // namespace testing_support
