// The animation's bitmap loader, palette matching and blits: the input is a
// bitmap resource, loaded, matched to its own palette and to the system's,
// then copied, masked and shown at places chosen by the input, at and past
// every edge.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "anim/compositing.h"
#include "anim/dib_image.h"
#include "anim/palette_holder.h"
#include "kernel/module.h"
#include "platform.h"
#include "support/kernel_res_builder.h"
#include "testing/kernel.h"

namespace {

constexpr HINSTANCE kProgram{platform::kernel::kProgramInstance};
constexpr uint16_t kBitmapId = 1001;

// Mostly near the edges of a small picture, sometimes anywhere.
int16_t position(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeIntegral<int16_t>();
    return input.ConsumeIntegralInRange<int16_t>(-70, 70);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto width = input.ConsumeIntegralInRange<int16_t>(1, 64);
    const auto height = input.ConsumeIntegralInRange<int16_t>(1, 64);
    int16_t places[8][8];
    for (auto& place : places)
        for (int16_t& value : place) value = position(input);
    const bool identity = input.ConsumeBool();

    static std::vector<uint8_t> resources;
    kernel_test::ResBuilder builder;
    builder.add(2, kBitmapId, input.ConsumeRemainingBytes<uint8_t>());
    resources = builder.bytes();
    platform::testing::replaceProgramResources(resources);

    DibImage picture;
    picture.LoadDibResource(kProgram, kBitmapId);
    PaletteHolder palette;
    if (identity)
        palette.MakeIdentityPalette();
    else
        palette.CreateDibPalette(picture);
    if (palette.palette != HPALETTE{}) MapDibToPalette(picture, palette.palette);

    DibImage buffer;
    buffer.CreateBlankDib(width, height);
    for (const auto& p : places) {
        BlitDib(picture, buffer, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
        FillDibMask(picture, buffer, p[0], p[1], p[7], p[6], p[2], p[3], p[4], p[5]);
        BlitDib(buffer, picture, p[1], p[0], p[3], p[2], p[5], p[4], -1);
    }
    const HDC dc = GetDC(HWND{});
    for (const auto& p : places)
        PresentDib(buffer, dc, p[0], p[1], p[4], p[5], p[2], p[3], p[4], p[5]);
    ReleaseDC(HWND{}, dc);
    return 0;
}
