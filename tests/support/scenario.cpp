/*
 * Starts the program under test as a child process, feeds its input, collects its output and exit
 * status, and turns its trace into lines a test can query. runProgram and HeadlessRun only put
 * command lines together; both hand them to runProgramRaw, which owns the pipes and the child.
 * runProgram also reads the trace once the child has ended, while HeadlessRun leaves it in its own
 * directory for the caller.
 */
#include "support/scenario.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <thread>

#include "support/process.h"

extern char** environ;

namespace testing_support {

namespace {

// Drops the first and last character unchecked, so the caller passes the quotes too. After a
// backslash, n becomes a line break and any other character stands for itself: "a\"b" gives a"b.
std::string unquote(const std::string& quoted) {
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 2 < quoted.size()) {
            ++i;
            out += quoted[i] == 'n' ? '\n' : quoted[i];
        } else {
            out += quoted[i];
        }
    }
    return out;
}

// Returns at end of file or on a read error; end of file comes only once every copy of the pipe's
// write end is closed.
std::string drain(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
}

}  // namespace

std::vector<TraceLine> parseTrace(const std::string& content) {
    std::vector<TraceLine> lines;
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("t=", 0) != 0) continue;
        TraceLine t;
        t.text = line;
        const size_t space = line.find(' ');
        // For "t=120 key" the space is at 5, so the three characters from 2 on, "120", are the
        // time.
        t.time = std::stol(line.substr(2, space - 2));
        const size_t nameEnd = line.find(' ', space + 1);
        t.event = line.substr(
            space + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - space - 1);
        t.rest = nameEnd == std::string::npos ? "" : line.substr(nameEnd + 1);
        lines.push_back(t);
    }
    return lines;
}

std::string TraceLine::field(const std::string& name) const {
    // The space before the name, matched by one put before rest, keeps "x" from being found in
    // "max=3" and still finds the first field.
    const std::string key = " " + name + "=";
    const std::string padded = " " + rest;
    size_t at = padded.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    // For an empty value at the very end this reads the string's terminating null, and the result
    // is "".
    if (padded[at] == '"') {
        // An escape is stepped over as a pair, so an escaped quote does not end the value.
        size_t end = at + 1;
        while (end < padded.size() && padded[end] != '"') end += padded[end] == '\\' ? 2 : 1;
        return unquote(padded.substr(at, end - at + 1));
    }
    const size_t end = padded.find(' ', at);
    return padded.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool TraceLine::has(const std::string& word) const {
    std::istringstream in(rest);
    std::string w;
    while (in >> w)
        if (w == word) return true;
    return false;
}

std::vector<TraceLine> RunResult::events(const std::string& event) const {
    std::vector<TraceLine> out;
    for (const TraceLine& t : trace)
        if (t.event == event) out.push_back(t);
    return out;
}

// The pointer goes into this result's own trace, so it must not outlive the result.
const TraceLine* RunResult::first(const std::string& event) const {
    for (const TraceLine& t : trace)
        if (t.event == event) return &t;
    return nullptr;
}

namespace {

constexpr const char* kSessionBus = "DBUS_SESSION_BUS_ADDRESS";

// The NAME of a NAME=VALUE entry, or of a bare NAME.
std::string entryName(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

std::vector<std::string> programEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entryName(entry);
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == kSessionBus ||
            name.rfind("TALMIR_", 0) == 0)
            continue;
        // The desktop's own scale would change the platform screen's size.
        if (entry.rfind("GDK_SCALE=", 0) == 0) continue;
        env.push_back(entry);
    }
    bool busNamed = false;
    for (const std::string& entry : extra) {
        const std::string name = entryName(entry);
        // A bare name counts as well: it leaves the variable out altogether, with no "disabled:"
        // entry added below.
        busNamed = busNamed || name == kSessionBus;
        // Removing the name first means that of two entries for it in extra, the later wins.
        std::erase_if(env, [&](const std::string& e) { return entryName(e) == name; });
        if (entry.find('=') != std::string::npos) env.push_back(entry);
    }
    if (!busNamed) env.push_back(std::string(kSessionBus) + "=disabled:");
    return env;
}

RunResult runProgramRaw(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment,
                        const std::string& standardInput, const std::string& executable) {
    int out[2], err[2], in[2];
    // Close-on-exec keeps the child from holding in[1] itself, which would stop its input from
    // ever ending.
    if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC) || pipe2(in, O_CLOEXEC)) return {};
    std::vector<std::string> argv = {executable.empty() ? std::string(TALMIR_EXE) : executable};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Process program(argv, environment, Streams{in[0], out[1], err[1]});
    // The child has its own copies by now; while out[1] or err[1] stayed open here, drain would
    // never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Input, output and errors are served at the same time, since a pipe holds only so much: a
    // child blocked on a full one would otherwise wait for this process while it waited for the
    // child.
    std::thread feeder([&] {
        size_t done = 0;
        while (done < standardInput.size()) {
            const ssize_t n =
                write(in[1], standardInput.data() + done, standardInput.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // This is the child's end of input; with an empty standardInput it comes at once.
        close(in[1]);
    });
    RunResult result;
    std::thread errReader([&] { result.standardError = drain(err[0]); });
    result.standardOutput = drain(out[0]);
    errReader.join();
    feeder.join();
    close(out[0]);
    close(err[0]);
    result.exitCode = program.wait();
    return result;
}

RunResult runProgram(const Scenario& scenario) {
    TempDir work;
    const std::string windir =
        scenario.windowsDirectory.empty() ? work.file("windows") : scenario.windowsDirectory;
    const std::string tracePath = work.file("trace.txt");
    std::vector<std::string> args = {"--backend=headless", "--windir=" + windir,
                                     "--trace=" + tracePath};
    if (scenario.withScript) {
        const std::string scriptPath = work.file("script.txt");
        writeFile(scriptPath, scenario.script);
        args.push_back("--script=" + scriptPath);
    }
    args.insert(args.end(), scenario.options.begin(), scenario.options.end());
    args.push_back("--");
    if (!scenario.arguments.empty()) args.push_back(scenario.arguments);
    RunResult result = runProgramRaw(args, scenario.environment, "", scenario.executable);
    // Read before work goes and takes the file with it; if no trace was written, the result has no
    // lines.
    result.trace = parseTrace(readFile(tracePath));
    return result;
}

RunResult HeadlessRun::operator()(std::vector<std::string> words, const std::string& standardInput,
                                  const std::vector<std::string>& environment) const {
    std::vector<std::string> options = {"--backend=headless", "--windir=" + windir};
    if (traced == Trace::Written) options.push_back("--trace=" + trace);
    words.insert(words.begin(), options.begin(), options.end());
    return runProgramRaw(words, environment, standardInput);
}

}  // namespace testing_support
