/*
 * Runs the saver as a separate process on an X server started for the test, and judges it from
 * outside by its windows, exit status, trace and output. SetUp starts the server, startSaver
 * launches the program on it, and the waiting and expecting methods then poll xdotool or read the
 * files in the test's directory. They rely on the process and trace path that startSaver sets, so
 * it has to run first.
 */
#include "saver_fixture.h"

#include <algorithm>
#include <sstream>

namespace x_host {

void OnXServer::SetUp() {
    std::string why;
    server_ = XServer::start(serverOptions(), why);
    // A reason that begins with "needs " skips the test; any other failure to start fails it.
    if (!server_ && why.rfind("needs ", 0) == 0) GTEST_SKIP() << why;
    ASSERT_TRUE(server_) << why;
}

void OnXServer::TearDown() {
    // The program goes first, so that its display outlives it.
    program_.reset();
    server_.reset();
}

void OnXServerForOneUser::SetUp() {
    ASSERT_NO_FATAL_FAILURE(OnXServer::SetUp());
    // A skip is no fatal failure and passes the assertion above, so it is checked separately.
    if (IsSkipped()) return;
    runtime_.emplace();
}

void OnXServerForOneUser::TearDown() {
    second_.reset();
    OnXServer::TearDown();
}

std::vector<std::string> OnXServerForOneUser::userEnvironment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_->path().string()};
}

// Shares the first saver's runtime directory but gets no trace option, so traced() and becomes()
// still speak of the first saver alone.
void OnXServerForOneUser::startSecondSaver(const std::string& display, const std::string& output) {
    std::vector<std::string> environment = userEnvironment();
    environment.insert(environment.begin(), "DISPLAY=" + display);
    second_.emplace(std::vector<std::string>{TALMIR_EXE, "--windir=" + dir_.file("windows"), "/s"},
                    environment, output);
}

void OnXServer::startSaver(const std::vector<std::string>& options,
                           const std::vector<std::string>& environment,
                           const std::vector<std::string>& arguments) {
    trace_ = dir_.file("trace.txt");
    std::vector<std::string> argv{TALMIR_EXE, "--windir=" + dir_.file("windows"),
                                  "--trace=" + trace_};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env{"DISPLAY=" + display()};
    env.insert(env.end(), environment.begin(), environment.end());
    program_.emplace(argv, env, dir_.file("output.txt"));
}

// Gives the first id xdotool lists, or an empty string after 10 s, or sooner if the program ends.
std::string OnXServer::waitForWindow() {
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end && program_->running()) {
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "ZAVK"}));
        std::string id;
        if (ids >> id) return id;
        std::this_thread::sleep_for(50ms);
    }
    return "";
}

void OnXServer::startSaverAndWaitForItsWindow() {
    startSaver();
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << "no visible window\n" << programOutput();
    const ServerOptions screen = serverOptions();
    const std::string geometry = xdotool({"getwindowgeometry", window});
    EXPECT_NE(geometry.find("Position: 0,0"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: " + std::to_string(screen.width) + "x" +
                            std::to_string(screen.height)),
              std::string::npos)
        << geometry;
}

void OnXServer::expectKeyCloses(const std::string& key) {
    xdotool({"key", key});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the saver did not close on " << key << "\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

void OnXServer::expectEndForALostDisplay(const std::string& snapshot) {
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the saver did not end with its display\n" << programOutput();
    EXPECT_EQ(*status, 5) << programOutput();
    const std::string output = testing_support::readFile(dir_.file("output.txt"));
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.rfind("talmir: ", 0), 0u) << output;
    const std::string trace = testing_support::readFile(trace_);
    // The search starts before the final newline, to find the one that precedes the last line. For
    // "a\nb\n" it starts at index 2 and finds index 1, so the last line is "b\n"; a trace of one
    // line is taken whole.
    const size_t last = trace.rfind('\n', trace.size() >= 2 ? trace.size() - 2 : 0);
    const std::string lastLine = trace.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_NE(lastLine.find(" display-lost"), std::string::npos) << trace;
    if (!snapshot.empty()) {
        EXPECT_EQ(testing_support::readFile(snapshot).substr(0, 4), "\x89PNG") << snapshot;
    }
}

std::string OnXServer::programOutput() const {
    return testing_support::readFile(dir_.file("output.txt")) + "\ntrace:\n" +
           testing_support::readFile(trace_) + "\nX server " + server_->display() + ":\n" +
           server_->logs();
}

size_t OnXServer::traced(const std::string& word) const {
    const std::string trace = testing_support::readFile(trace_);
    size_t count = 0;
    // Matches inside longer words count, and so do overlapping ones: "aa" is found twice in "aaa".
    for (size_t at = trace.find(word); at != std::string::npos; at = trace.find(word, at + 1))
        ++count;
    return count;
}

// Counts over the whole trace, so an event already written satisfies it at once; waiting for a
// repeat takes a higher count.
bool OnXServer::becomes(const std::string& word, size_t count) const {
    return within(10s, [&] { return traced(word) >= count; });
}

}  // namespace x_host
