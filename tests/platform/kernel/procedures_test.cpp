/*
 * Looks up procedures and the module by name, counts procedure instances, ties the tick count to
 * the platform clock, and checks the fault counters that make chosen calls fail. Faults are armed
 * in three ways here: by a direct call, by a text list, and by the environment of a child run.
 * Their state is shared by the whole process and no fixture resets it, so a test that arms faults
 * directly must clear them before it ends.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/faults.h"
#include "kernel/module.h"
#include "platform.h"
#include "testing/kernel.h"

// Stand-ins for two of the program's exported procedures, registered the
// way the program registers its own, and one procedure that is registered
// but not exported.
LRESULT SCREENSAVERPROC(HWND, UINT, WPARAM, LPARAM) {
    return 11;
}
BOOL DLGGETPASSWORD(HWND, UINT, WPARAM, LPARAM) {
    return 22;
}
LRESULT NotExported(HWND, UINT, WPARAM, LPARAM) {
    return 33;
}
TALMIR_EXPORT(SCREENSAVERPROC);
TALMIR_EXPORT(DLGGETPASSWORD);
TALMIR_EXPORT(NotExported);

namespace {

const HMODULE kProgramModule{platform::kernel::kProgramInstance};
const HINSTANCE kProgram{platform::kernel::kProgramInstance};

TEST(ProceduresTest, GetProcAddressFindsRegisteredExportsOnly) {
    const FARPROC found = GetProcAddress(kProgramModule, "SCREENSAVERPROC");
    ASSERT_NE(found, nullptr);
    // The pointer must be cast back to the procedure's real type before the call; calling it as a
    // FARPROC would be undefined.
    EXPECT_EQ(FromFarProc<WNDPROC>(found)(HWND{}, 0, 0, 0), 11);
    EXPECT_EQ(GetProcAddress(kProgramModule, "DLGGETPASSWORD"), AsFarProc(&DLGGETPASSWORD));

    // A lookup needs both a registration and a place in the module's export list; the first name
    // here lacks the one, the second lacks the other.
    EXPECT_EQ(GetProcAddress(kProgramModule, "ARROWCONTROLPROC"), nullptr) << "not registered";
    EXPECT_EQ(GetProcAddress(kProgramModule, "NotExported"), nullptr) << "not in the exports";
    EXPECT_EQ(GetProcAddress(kProgramModule, "RegisterPenApp"), nullptr);
    EXPECT_EQ(GetProcAddress(HMODULE{}, "RegisterPenApp"), nullptr);  // no Pen Windows module
    EXPECT_EQ(GetProcAddress(HMODULE{}, "SCREENSAVERPROC"), nullptr);
    EXPECT_EQ(GetProcAddress(HMODULE{0x55}, "SCREENSAVERPROC"), nullptr);
    // This is the number 1 packed into a pointer, not a string, so it must be turned down without
    // being read as text.
    EXPECT_EQ(GetProcAddress(kProgramModule, MAKEINTRESOURCE(1)), nullptr);
}

TEST(ProceduresTest, TheModuleIsKnownByItsName) {
    EXPECT_EQ(platform::kernel::moduleName(), "TALMIR");
    // Adding or removing an export means changing this number too.
    EXPECT_EQ(platform::kernel::moduleExports().size(), 7u);
    EXPECT_EQ(GetModuleHandle("TALMIR"), kProgramModule);
    // Case is ignored but the whole name must match: "talmir" is found, "TALMIR2" is not.
    EXPECT_EQ(GetModuleHandle("talmir"), kProgramModule);
    EXPECT_EQ(GetModuleHandle("PENWIN"), HMODULE{});
    EXPECT_EQ(GetModuleHandle("TALMIR2"), HMODULE{});
    EXPECT_EQ(GetModuleHandle(""), HMODULE{});
    EXPECT_EQ(GetModuleHandle(nullptr), HMODULE{});
}

TEST(ProceduresTest, ProcInstancesAreCountedUntilFreed) {
    const size_t before = platform::testing::liveProcInstances();
    const FARPROC first = MakeProcInstance(AsFarProc(&SCREENSAVERPROC), kProgram);
    const FARPROC second = MakeProcInstance(AsFarProc(&SCREENSAVERPROC), kProgram);
    // An instance is the procedure's own address, so first and second are equal, yet each counts
    // and needs its own free.
    EXPECT_EQ(first, AsFarProc(&SCREENSAVERPROC));
    EXPECT_EQ(FromFarProc<WNDPROC>(second)(HWND{}, 0, 0, 0), 11);
    EXPECT_EQ(platform::testing::liveProcInstances(), before + 2);
    FreeProcInstance(first);
    FreeProcInstance(second);
    EXPECT_EQ(platform::testing::liveProcInstances(), before);
    // A count that dropped here would fall below the start value, and from 0 a size_t would wrap
    // to a huge number.
    FreeProcInstance(first);  // freeing again changes nothing
    FreeProcInstance(nullptr);
    EXPECT_EQ(platform::testing::liveProcInstances(), before);
    EXPECT_EQ(MakeProcInstance(nullptr, kProgram), nullptr);
}

TEST(ProceduresTest, ProcInstanceFaults) {
    // One instance is made and the next is refused with null, which leaves only the first to free.
    platform::faults::failAfter(platform::faults::Kind::ProcInstance, 1);
    const FARPROC made = MakeProcInstance(AsFarProc(&DLGGETPASSWORD), kProgram);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(MakeProcInstance(AsFarProc(&DLGGETPASSWORD), kProgram), nullptr);
    platform::faults::clearAll();
    FreeProcInstance(made);
}

TEST(ProceduresTest, TickCountIsThePlatformClock) {
    // Moving the clock by hand makes the check exact and needs no waiting.
    platform::clock().advanceTo(platform::clock().now() + 1234);
    EXPECT_EQ(GetTickCount(), platform::clock().now());
}

TEST(FaultsTest, CountDownThenFailUntilCleared) {
    using platform::faults::Kind;
    EXPECT_FALSE(platform::faults::shouldFail(Kind::Timer));
    // Each shouldFail call uses up one pass of its own kind: with 2, Timer answers false, false,
    // then true until cleared, and the CreateWindow query in between takes nothing from it.
    platform::faults::failAfter(Kind::Timer, 2);
    EXPECT_FALSE(platform::faults::shouldFail(Kind::Timer));
    EXPECT_FALSE(platform::faults::shouldFail(Kind::CreateWindow)) << "kinds are separate";
    EXPECT_FALSE(platform::faults::shouldFail(Kind::Timer));
    EXPECT_TRUE(platform::faults::shouldFail(Kind::Timer));
    EXPECT_TRUE(platform::faults::shouldFail(Kind::Timer));
    platform::faults::clear(Kind::Timer);
    EXPECT_FALSE(platform::faults::shouldFail(Kind::Timer));
}

TEST(FaultsTest, TheEnvironmentsFormat) {
    using platform::faults::Kind;
    // Entries are kind:count, split at commas. An unknown kind, a count that is no number or is
    // negative, an empty entry and a missing count are each skipped, and good entries after them
    // still apply: createpalette:1 passes once and then fails.
    platform::faults::applyFaultList(
        "createwindow:0,bogus:1,timer:x,registerclass:-2,createpalette:1,"
        "profilereplace:0,,resource");
    EXPECT_TRUE(platform::faults::shouldFail(Kind::CreateWindow));
    EXPECT_FALSE(platform::faults::shouldFail(Kind::Timer));
    EXPECT_FALSE(platform::faults::shouldFail(Kind::RegisterClass));
    EXPECT_FALSE(platform::faults::shouldFail(Kind::Resource));
    EXPECT_FALSE(platform::faults::shouldFail(Kind::CreatePalette));
    EXPECT_TRUE(platform::faults::shouldFail(Kind::CreatePalette));
    EXPECT_TRUE(platform::faults::shouldFail(Kind::ProfileReplace));
    platform::faults::clearAll();
    EXPECT_FALSE(platform::faults::shouldFail(Kind::CreateWindow));
}

// Whole-program tests arm faults through the environment: the test program
// runs itself again with TALMIR_FAULTS set, and that run checks the faults.
TEST(FaultsTest, TheEnvironmentArmsFaultsAtFirstUse) {
    using platform::faults::Kind;
    // Only the command below sets this variable, so the child takes this branch and returns before
    // it could start another child. A separate process is needed because earlier tests here may
    // already have used the faults.
    if (std::getenv("KERNEL_TEST_FAULTS_CHILD")) {
        EXPECT_TRUE(platform::faults::shouldFail(Kind::GlobalAlloc));
        EXPECT_FALSE(platform::faults::shouldFail(Kind::Timer));
        EXPECT_TRUE(platform::faults::shouldFail(Kind::Timer));
        EXPECT_FALSE(platform::faults::shouldFail(Kind::LocalAlloc));
        return;
    }
    // readlink adds no terminating null; the zeroed buffer and the size less one keep the last
    // byte as the end of the string.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The quotes keep a path with spaces as one word for the shell, and the filter makes this
    // test's queries the child's first.
    const std::string command =
        "KERNEL_TEST_FAULTS_CHILD=1 TALMIR_FAULTS=globalalloc:0,timer:1,x:2 '" + std::string(self) +
        "' --gtest_filter=FaultsTest.TheEnvironmentArmsFaultsAtFirstUse "
        ">/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The exit code has meaning only after a normal exit. The child's output is discarded, so a
    // failed check there shows up here only as a nonzero code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
