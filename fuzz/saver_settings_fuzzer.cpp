// The whole saver on any control.ini, driven by raw input: saver mode with
// protection as the file says, or configuration mode with its dialogs.
//
// Input: a flags byte (1: configuration mode; 2: protection on and the
// password below stored, written over the file's bytes), a 16-bit length
// and that many bytes of control.ini, a length (up to 20) and the bytes of
// a password, then actions (see raw_input.h; action 7 types the password).
//
// What must hold: saver mode never closes while the file says it is
// protected, unless the prompt's field held the stored password, and it
// never changes the file; configuration mode changes nothing outside the
// saver's own two sections, whose bytes elsewhere survive byte for byte.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_stopped.h"
#include "fuzz/invariant.h"
#include "fuzz/raw_input.h"
#include "host/initial_state.h"
#include "host/settings.h"
#include "kernel/module.h"
#include "kernel/windows_directory.h"
#include "password/encoding.h"
#include "password/unlock.h"
#include "platform.h"
#include "support/fake_backend.h"

namespace {

using fuzzing::broken;

constexpr HINSTANCE kInstance{platform::kernel::kProgramInstance};

const std::string& iniPath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/talmir-fuzz-XXXXXX";
        const char* directory = ::mkdtemp(pattern);
        if (!directory) broken("no temporary directory");
        platform::kernel::setWindowsDirectory(directory);
        return std::string(directory) + "/control.ini";
    }();
    return path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Texts {
    char saverSection[40] = "";
    char protectKey[22] = "";
    char passwordSection[22] = "";
    char passwordKey[16] = "";
};

Texts loadTexts() {
    Texts t;
    LoadString(kInstance, IDS_SAVER_SECTION, t.saverSection, sizeof t.saverSection);
    LoadString(kInstance, IDS_PROTECT_KEY, t.protectKey, sizeof t.protectKey);
    LoadString(kInstance, IDS_PASSWORD_SECTION, t.passwordSection, sizeof t.passwordSection);
    LoadString(kInstance, IDS_PASSWORD_KEY, t.passwordKey, sizeof t.passwordKey);
    return t;
}

// What the prompt's field holds, looked at right before each message the
// prompt's loop takes: whether it ever held the stored password.
struct PromptWatch {
    std::string stored;
    bool matched = false;
};
PromptWatch* watch = nullptr;

LRESULT watchPrompt(int16_t code, WPARAM, LPARAM lParam) {
    if (code < 0 || !watch) return 0;
    // The dialog: the first window up from the message's that is no child.
    HWND window = reinterpret_cast<const MSG*>(lParam)->hwnd;
    while (window != HWND{} && (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CHILD))
        window = GetParent(window);
    if (GetDlgItem(window, kPasswordField) == HWND{}) return 0;
    char typed[kPasswordLimit + 1] = "";
    GetDlgItemText(window, kPasswordField, typed, sizeof typed);
    EncodePassword(typed);
    if (lstrcmpi(watch->stored.c_str(), typed) == 0) watch->matched = true;
    return 0;
}

bool headerNames(const std::string& line, const std::string& name) {
    std::string folded = line;
    std::string wanted = name;
    for (std::string* s : {&folded, &wanted})
        for (char& c : *s)
            c = static_cast<char>(platform::foldAsciiUpper(static_cast<unsigned char>(c)));
    return folded.find(wanted) != std::string::npos;
}

// The file cut where each section starts (the text before the first one is
// a piece too), without the pieces whose header names either of the saver's
// sections: what the saver must leave alone.
std::vector<std::string> othersPieces(const std::string& bytes, const Texts& t) {
    std::vector<std::string> pieces(1);
    bool skipping = false;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", at);
        end = end == std::string::npos ? bytes.size() : end;
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        if (end < bytes.size()) ++end;
        const std::string line = bytes.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '[') {
            skipping = headerNames(line, t.saverSection) || headerNames(line, t.passwordSection);
            if (!skipping) pieces.emplace_back();
        }
        if (!skipping) pieces.back() += line;
        at = end;
    }
    return pieces;
}

void checkOthersKept(const std::string& before, const std::string& after, const Texts& t) {
    size_t from = 0;
    for (const std::string& piece : othersPieces(before, t)) {
        const size_t found = after.find(piece, from);
        if (found == std::string::npos)
            broken("configuration mode changed another program's section");
        from = found + piece.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Bytes in({data, size});
    const uint8_t flags = in.byte();
    const bool configure = (flags & 1) != 0;
    const std::string ini = in.text(in.word() % 4097);
    std::string password = in.text(in.byte() % (kPasswordLimit + 1));
    for (char& c : password)
        if (c == '\0') c = '0';
    const std::string& path = iniPath();

    platform::testing::resetPlatform(320, 200);  // small: every frame is drawn
    ResetSaverState();
    writeAll(path, ini);
    const Texts t = loadTexts();
    if (flags & 2) {
        std::string stored = password;
        EncodePassword(stored.data());
        WritePrivateProfileString(t.saverSection, t.protectKey, "1", "control.ini");
        WritePrivateProfileString(t.passwordSection, t.passwordKey, stored.c_str(), "control.ini");
    }
    const std::string before = readAll(path);
    const bool protectedSaver =
        GetPrivateProfileInt(t.saverSection, t.protectKey, 0, "control.ini") != 0;
    char stored[kPasswordLimit + 1] = "";
    GetPrivateProfileString(t.passwordSection, t.passwordKey, "", stored, sizeof stored,
                            "control.ini");
    PromptWatch prompt{stored};
    watch = &prompt;
    SetWindowsHook(WH_MSGFILTER, AsFarProc(&watchPrompt));

    platform::display::installBackend(
        std::make_unique<fuzzing::RawInputBackend>(fuzzing::decodeActions(in, password), nullptr));
    char arguments[3] = {'/', configure ? 'c' : 's', '\0'};
    bool ended = false;
    try {
        SaverWinMain(kInstance, HINSTANCE{}, arguments, SW_SHOWNORMAL);
        ended = true;
    } catch (const platform::RunStopped&) {
    }
    watch = nullptr;

    const std::string after = readAll(path);
    if (configure) {
        checkOthersKept(before, after, t);
    } else {
        if (after != before) broken("saver mode changed control.ini");
        if (ended && protectedSaver && !prompt.matched)
            broken("the protected saver closed without the right password");
    }
    return 0;
}
