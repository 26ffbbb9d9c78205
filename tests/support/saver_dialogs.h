// In-process runs of the saver's own dialogs on the real platform, for the
// saver's tests (it uses the saver's state, so only they include it): a
// fresh platform driven by steps, the program's texts loaded, control.ini in
// the test Windows directory, and the trace written to a file of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/faults.h"
#include "core/run_stopped.h"
#include "core/trace.h"
#include "support/saver_texts.h"
#include "support/scenario.h"
#include "support/step_backend.h"
#include "support/temp_dir.h"

namespace testing_support {

class SaverDialogTest : public ::testing::Test {
protected:
    static constexpr HINSTANCE kInstance = kProgramInstance;

    void SetUp() override {
        temporaryWindowsDirectory();
        std::filesystem::remove(iniPath());
        steps = &resetPlatformWithSteps();
        ASSERT_TRUE(platform::trace::open(tracePath()));
        loadSaverTexts();
        helpMessage = 0;
    }
    void TearDown() override {
        platform::trace::close();
        platform::faults::clearAll();
    }

    static std::string iniPath() { return controlIniPath(); }
    std::string tracePath() const { return traceDir.file("trace.txt"); }

    // F1 turned into the help message, as the program's entry sets it up.
    void installHelpHook() {
        InstallHelpHook();
        ASSERT_NE(helpMessage, 0u);
    }

    // Runs `body` (which opens a dialog) to its end; false when the steps
    // ran out with a dialog still open.
    template <typename Body>
    bool runToEnd(Body body) {
        try {
            body();
        } catch (const platform::RunStopped&) {
            return false;
        }
        return steps->usedUp();
    }

    std::vector<TraceLine> events(const std::string& event) const {
        RunResult r;  // each line is flushed as it is written
        r.trace = parseTrace(readFile(tracePath()));
        return r.events(event);
    }

    // --- What a step looks at ---
    static HWND active() { return GetActiveWindow(); }
    static std::string captionOf(HWND window) {
        char text[128] = "";
        GetWindowText(window, text, sizeof text);
        return text;
    }
    static int16_t focusId() { return GetDlgCtrlID(GetFocus()); }
    static bool enabled(int16_t id) { return IsWindowEnabled(GetDlgItem(active(), id)) != FALSE; }
    static std::string textOf(int16_t id) {
        char text[64] = "";
        GetDlgItemText(active(), id, text, sizeof text);
        return text;
    }

    StepBackend* steps = nullptr;
    TempDir traceDir;
};

}  // namespace testing_support
