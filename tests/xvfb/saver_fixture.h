// The base of the real-display tests: an X server of the test's own, and the
// saver run on it with its output, trace and Windows directory kept in a
// temporary directory for the failure messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "x_host.h"

namespace x_host {

class OnXServer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The server's screen; a test class may ask for another.
    virtual ServerOptions serverOptions() const { return {}; }

    // Starts `talmir OPTIONS ARGUMENTS` on the server's display (no backend
    // option is added: the program chooses as a user's run would).
    void startSaver(const std::vector<std::string>& options = {"--backend=sdl"},
                    const std::vector<std::string>& environment = {},
                    const std::vector<std::string>& arguments = {"/s"});
    // The saver's visible host window (empty when none shows within 10 s).
    std::string waitForWindow();
    // Starts the saver and waits until its window shows at 0,0 at the
    // screen's size.
    void startSaverAndWaitForItsWindow();
    // Presses a key and expects the saver to end with 0.
    void expectKeyCloses(const std::string& key = "a");
    // Expects the saver to end as a run whose display went away: the
    // lost-display status, one line on standard error, the trace ended, and
    // the snapshot written when `snapshot` names one.
    void expectEndForALostDisplay(const std::string& snapshot = "");
    std::string programOutput() const;
    // How many times `word` stands in the saver's trace so far.
    size_t traced(const std::string& word) const;
    // Waits up to 10 s for `word` to stand in the trace `count` times.
    bool becomes(const std::string& word, size_t count) const;

    std::string xdotool(const std::vector<std::string>& words) const {
        return server_->xdotool(words);
    }
    const std::string& display() const { return server_->display(); }

    testing_support::TempDir dir_;
    std::string trace_;
    std::unique_ptr<XServer> server_;
    std::optional<Process> program_;
};

// Savers of one user on the server: a runtime directory of their own, where
// their instance locks go, and a second saver beside the first.
class OnXServerForOneUser : public OnXServer {
protected:
    void SetUp() override;
    void TearDown() override;

    // What a saver of the user has in its environment beyond DISPLAY.
    std::vector<std::string> userEnvironment() const;
    // Starts `talmir /s` of the same Windows directory on `display`, its
    // output in the file `output`.
    void startSecondSaver(const std::string& display, const std::string& output);

    std::optional<testing_support::TempDir> runtime_;
    std::optional<Process> second_;
};

}  // namespace x_host
