// The fixture of the tests that watch windows of the recording class: a
// fresh platform, "RecorderWindow" registered, nothing recorded and no
// answer set, and a short way to make a top-level window of the class.
#pragma once

#include <gtest/gtest.h>

#include "support/fake_backend.h"
#include "support/message_recorder.h"

namespace testing_support {

// The instance the tests' windows are made with.
inline constexpr HINSTANCE kTestInstance{1};

class RecorderTest : public ::testing::Test {
protected:
    explicit RecorderTest(UINT classStyle = 0) : classStyle_(classStyle) {}

    void SetUp() override {
        platform::testing::resetPlatform();
        MessageRecorder::registerClass(classStyle_);
        recorder().clear();
        recorder().answer = nullptr;
    }
    void TearDown() override { recorder().answer = nullptr; }

    static MessageRecorder& recorder() { return MessageRecorder::instance(); }

    static HWND popup(DWORD style = WS_POPUP | WS_VISIBLE, int x = 0, int y = 0, int w = 200,
                      int h = 100, HWND owner = HWND{}, DWORD exStyle = 0) {
        return CreateWindowEx(exStyle, "RecorderWindow", "", style, static_cast<int16_t>(x),
                              static_cast<int16_t>(y), static_cast<int16_t>(w),
                              static_cast<int16_t>(h), owner, HMENU{}, kTestInstance, nullptr);
    }

private:
    UINT classStyle_;
};

}  // namespace testing_support
