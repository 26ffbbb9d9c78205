// A whole run in process, as start-up does it for the program: the entry
// function of the test's own, the headless backend with a script, and the
// exit status and trace that come out.
#include "startup/run.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_backend.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

constexpr char kClass[] = "RunTestWindow";
constexpr UINT kEnterNestedLoop = WM_USER + 1;

LRESULT quitOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool inNestedLoop = false;

// A modal loop of its own inside a message, as a dialog's would be: it
// pumps the one queue until a quit that never comes.
LRESULT nestedLoop(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEnterNestedLoop) {
        inNestedLoop = true;
        MSG msg;
        while (GetMessage(&msg, HWND{}, 0, 0)) DispatchMessage(&msg);
        inNestedLoop = false;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

WNDPROC procedure = nullptr;

int16_t entry(HINSTANCE instance, HINSTANCE, LPSTR, int16_t show) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClass;
    RegisterClass(&windowClass);
    const HWND window =
        CreateWindow(kClass, "", WS_POPUP, 0, 0, 100, 100, HWND{}, HMENU{}, instance, nullptr);
    ShowWindow(window, show);
    PostMessage(window, kEnterNestedLoop, 0, 0);
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) DispatchMessage(&msg);
    return static_cast<int16_t>(msg.wParam);
}

struct Outcome {
    int status;
    std::string trace;
};

Outcome run(WNDPROC windowProcedure, const std::string& script) {
    platform::testing::resetPlatform();
    TempDir dir;
    platform::Config config;
    config.windowsDirectory = dir.file("windows");
    config.scriptPath = dir.file("script.txt");
    config.tracePath = dir.file("trace.txt");
    writeFile(config.scriptPath, script);
    platform::startup::startClock(config);
    procedure = windowProcedure;
    const int status = platform::startup::runProgram(config, "/s", entry);
    Outcome result{status, readFile(config.tracePath)};
    platform::testing::resetPlatform();
    return result;
}

TEST(WholeRun, AStoppedRunInsideANestedLoopUnwindsToStartUpWithStatusThree) {
    const Outcome r = run(nestedLoop, "wait 100\n");
    EXPECT_TRUE(inNestedLoop) << "the stop came from inside the nested loop";
    EXPECT_EQ(r.status, platform::startup::kStoppedStatus);
    EXPECT_NE(r.trace.find("\nt=100 stopped\n"), std::string::npos) << r.trace;
    EXPECT_EQ(r.trace.find(" exit "), std::string::npos) << r.trace;
}

TEST(WholeRun, AQuitPostedWhileInputBecomesMessagesEndsTheRunAtOnce) {
    // The system's close reaches DefWindowProc, which destroys the window;
    // its WM_DESTROY posts the quit, to be taken before the script goes on.
    const Outcome r = run(quitOnDestroy, "syscommand close\nwait 1000\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.trace.find("\nt=0 exit code=0\n"), std::string::npos) << r.trace;
    EXPECT_EQ(r.trace.find("stopped"), std::string::npos) << r.trace;
}

}  // namespace
