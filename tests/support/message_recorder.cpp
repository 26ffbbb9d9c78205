#include "support/message_recorder.h"

#include <cstdio>

namespace testing_support {

void MessageRecorder::registerClass(UINT classStyle) {
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &RecorderWindowProc;
    wc.hInstance = HINSTANCE{1};
    wc.lpszClassName = "RecorderWindow";
    RegisterClass(&wc);
}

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
    const RecordedMessage m{window, message, wParam, lParam};
    r.record(m);
    LRESULT result = 0;
    if (r.answer && r.answer(m, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

std::string compareMessages(const std::vector<RecordedMessage>& actual,
                            const std::vector<ExpectedMessage>& expected) {
    size_t a = 0;
    char buffer[160];
    for (size_t e = 0; e < expected.size(); ++e) {
        const ExpectedMessage& want = expected[e];
        const bool present = a < actual.size() && actual[a].message == want.message &&
                             (!want.checkWParam || actual[a].wParam == want.wParam);
        if (present) {
            ++a;
            continue;
        }
        if (want.optional) continue;
        if (a < actual.size())
            std::snprintf(buffer, sizeof buffer,
                          "expected message 0x%04X (wParam %u) at %zu, got 0x%04X (wParam %u)",
                          want.message, want.wParam, a, actual[a].message, actual[a].wParam);
        else
            std::snprintf(buffer, sizeof buffer, "expected message 0x%04X at %zu, got nothing",
                          want.message, a);
        return buffer;
    }
    if (a < actual.size()) {
        std::snprintf(buffer, sizeof buffer, "unexpected message 0x%04X after the table",
                      actual[a].message);
        return buffer;
    }
    return "";
}

void pumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace testing_support
