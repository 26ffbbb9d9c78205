// Dialogs built from any template, shown, painted and fed raw input, under
// a plain procedure or one of the saver's own (which expect controls the
// template may not have).
//
// Input: a byte choosing the procedure, a 16-bit length and that many
// bytes of dialog template (added to the program's resources), then
// actions (see raw_input.h).
//
// What must hold: no memory fault, no undefined behaviour, and the dialog
// ends or the input runs out.
#include <cstdint>
#include <vector>

#include "core/run_stopped.h"
#include "fuzz/raw_input.h"
#include "host/configure.h"
#include "host/entry.h"
#include "host/initial_state.h"
#include "host/settings.h"
#include "kernel/module.h"
#include "password/change_password.h"
#include "password/unlock.h"
#include "platform.h"
#include "support/fake_backend.h"
#include "support/kernel_res_builder.h"
#include "testing/kernel.h"

namespace {

constexpr HINSTANCE kInstance{platform::kernel::kProgramInstance};
constexpr uint16_t kTemplateId = 3000;
constexpr uint16_t kDialogType = 5;

BOOL plainDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, static_cast<int16_t>(wParam));
        return 1;
    }
    return 0;
}

using Procedure = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
constexpr Procedure kProcedures[] = {plainDialog, DLGGETPASSWORD, DLGINVALIDPASSWORD,
                                     DLGCHANGEPASSWORD, SCREENSAVERCONFIGUREDIALOG};

// The program's own resources with the template added under an id of its
// own, so that the saver's texts and icons are there as they are in a run.
std::vector<uint8_t> resourcesWith(const std::vector<uint8_t>& dialog) {
    const auto own = platform::kernel::moduleResourceBytes();
    std::vector<uint8_t> all(own.begin(), own.end());
    while (all.size() % 4) all.push_back(0);
    kernel_test::ResBuilder builder;
    builder.add(kDialogType, kTemplateId, dialog);
    const std::vector<uint8_t>& added = builder.bytes();
    constexpr size_t kEmptyFirstEntry = 32;
    all.insert(all.end(), added.begin() + kEmptyFirstEntry, added.end());
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Bytes in({data, size});
    const Procedure procedure = kProcedures[in.byte() % std::size(kProcedures)];
    const std::string bytes = in.text(in.word());
    static std::vector<uint8_t> resources;
    resources = resourcesWith(std::vector<uint8_t>(bytes.begin(), bytes.end()));

    platform::testing::resetPlatform();
    ResetSaverState();
    platform::testing::replaceProgramResources(resources);
    appInstance = kInstance;
    LoadString(kInstance, IDS_SAVER_SECTION, saverSection, 40);
    LoadSaverTexts();
    InstallHelpHook();

    platform::display::installBackend(
        std::make_unique<fuzzing::RawInputBackend>(fuzzing::decodeActions(in, "abc"), nullptr));
    const FARPROC instance = MakeProcInstance(AsFarProc(procedure), kInstance);
    try {
        DialogBox(kInstance, MAKEINTRESOURCE(kTemplateId), HWND{}, instance);
    } catch (const platform::RunStopped&) {
    }
    return 0;
}
