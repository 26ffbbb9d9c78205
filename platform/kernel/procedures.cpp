// MakeProcInstance, FreeProcInstance, GetProcAddress, GetModuleHandle and
// GetTickCount.
//
// A procedure instance of the 16-bit platform was a small thunk that loaded
// the program's data segment; here a procedure needs none, so the instance is
// the procedure itself. Instances are still counted, so that tests can tell
// that each one was freed.
#include <map>
#include <string>

#include "core/clock.h"
#include "core/cp932.h"
#include "core/faults.h"
#include "kernel/module.h"
#include "kernel/state.h"
#include "platform.h"

namespace platform::kernel {

namespace {

std::map<FARPROC, size_t>& liveInstances() {
    return state().procInstances;
}

// Filled while the program's global objects are built, before main.
std::map<std::string, FARPROC>& registeredExports() {
    static auto* exports = new std::map<std::string, FARPROC>;
    return *exports;
}

// Export names are found whatever their letter case, as the platform's
// upper-case name tables found them.
std::string exportKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(foldAsciiUpper(static_cast<unsigned char>(c)));
    return key;
}

bool isExported(std::string_view name) {
    for (std::string_view exported : moduleExports())
        if (equalsIgnoreCase(exported, name)) return true;
    return false;
}

}  // namespace

}  // namespace platform::kernel

namespace kernel = platform::kernel;

platform_exports::Registration::Registration(const char* name, FARPROC procedure) {
    kernel::registeredExports()[kernel::exportKey(name)] = procedure;
}

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE /*instance*/) {
    if (!procedure || platform::faults::shouldFail(platform::faults::Kind::ProcInstance))
        return nullptr;
    ++kernel::liveInstances()[procedure];
    return procedure;
}

void FreeProcInstance(FARPROC procedureInstance) {
    auto& instances = kernel::liveInstances();
    const auto found = instances.find(procedureInstance);
    if (found == instances.end()) return;
    if (--found->second == 0) instances.erase(found);
}

// Names only: the platform's ordinal look-up is not offered.
FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (static_cast<uint16_t>(module) != kernel::kProgramInstance || IS_INTRESOURCE(name))
        return nullptr;
    if (!kernel::isExported(name)) return nullptr;
    const auto& exports = kernel::registeredExports();
    const auto found = exports.find(kernel::exportKey(name));
    return found == exports.end() ? nullptr : found->second;
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (IS_INTRESOURCE(name) || !platform::equalsIgnoreCase(name, kernel::moduleName()))
        return HMODULE{};
    return HMODULE{kernel::kProgramInstance};
}

DWORD GetTickCount() {
    return platform::clock().now();
}
