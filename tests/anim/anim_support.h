// Helpers shared by the animation tests: pixels of a DibImage in picture
// coordinates, packed bitmaps to hand in as resources, and a scope in which
// the program's resources are replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "anim/dib_image.h"
#include "core/config.h"
#include "support/kernel_res_builder.h"

namespace anim_test {

inline constexpr HINSTANCE kProgram{1};

using PixelRule = std::function<uint8_t(int x, int y)>;

// A blank image of this size whose picture pixel (x, y) is rule(x, y).
void MakePicture(DibImage& image, int16_t width, int16_t height, const PixelRule& rule);
uint8_t PixelAt(const DibImage& image, int x, int y);
void SetPixel(DibImage& image, int x, int y, uint8_t value);
// The whole pixel block, row fill included; empty without one.
std::vector<uint8_t> PixelBlock(const DibImage& image);
BITMAPINFOHEADER HeaderOf(const DibImage& image);
RGBQUAD ColourEntry(const DibImage& image, int index);
void SetColourEntry(DibImage& image, int index, RGBQUAD colour);

// A packed bitmap: a header of `headerSize` bytes (the fields written as far
// as they fit), `colours` table entries and the rows bottom-up.
struct PackedPicture {
    int32_t width = 4;
    int32_t height = 3;
    uint16_t bitCount = 8;
    uint32_t clrUsed = 0;
    uint32_t headerSize = 40;
    std::vector<RGBQUAD> colours;  // written as given
    PixelRule pixel = [](int x, int y) { return static_cast<uint8_t>(x + 16 * y); };
    int32_t dropBytes = 0;  // bytes cut from the end
};
std::vector<uint8_t> Pack(const PackedPicture& picture);

// The program's resources are `builder`'s for the scope's life.
class ResourceScope {
public:
    explicit ResourceScope(const kernel_test::ResBuilder& builder);
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace anim_test

namespace anim_test {

// A fresh platform with a full-screen window whose procedure hands the five
// scene messages to the scene, as the saver window's does. The window is
// created (WM_CREATE runs SceneOnCreate) and painted. `faults` (a list as
// TALMIR_FAULTS takes it) is armed after the reset, before the window is made.
class SceneWindow {
public:
    SceneWindow(int width, int height, platform::DisplayKind kind = platform::DisplayKind::Palette,
                unsigned seed = 1, const char* faults = "");
    ~SceneWindow();
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;

    HWND window() const { return window_; }
    // One frame, as a WM_TIMER of the frame timer runs it.
    void RunFrame();

private:
    HWND window_{};
};

// The screen's pixels as 0xRRGGBB, row by row.
std::vector<uint32_t> ScreenRgb();
// The image's picture as 0xRRGGBB through its colour table, row by row.
std::vector<uint32_t> PictureRgb(const DibImage& image);

}  // namespace anim_test
