/*
 * Builds and reads 8-bit bottom-up bitmaps for tests, and runs the animation scene in a real
 * window. The pixel and colour helpers lock the image's memory blocks for each call, and the
 * picture helpers are built on them. Packed bitmaps are assembled as plain bytes, so their headers
 * can disagree with their contents. A scene window resets the platform, creates itself through the
 * ordinary window calls and then advances by timer messages. The screen and a picture are both
 * read back as rows of 0xRRGGBB values, so that they can be compared directly.
 */
#include "anim_support.h"

#include <cstring>

#include "kernel/resources.h"
#include "testing/kernel.h"

namespace anim_test {

namespace {

// Row 0 is the top of the picture but is stored last: with height 3 and a stride of 4, pixel (1,
// 0) is at 4 * 2 + 1 = 9. Nothing is clamped, so x and y must lie inside the picture.
uint32_t OffsetOf(const BITMAPINFOHEADER& header, int x, int y) {
    return DibStride(header.biWidth) * uint32_t(header.biHeight - 1 - y) + uint32_t(x);
}

}  // namespace

BITMAPINFOHEADER HeaderOf(const DibImage& image) {
    BlockLock lock(image.headerBlock);
    BITMAPINFOHEADER header{};
    // Without a header block the caller gets a zeroed header, hence width and height 0.
    if (lock) std::memcpy(&header, lock.bytes(), sizeof header);
    return header;
}

RGBQUAD ColourEntry(const DibImage& image, int index) {
    BlockLock lock(image.headerBlock);
    RGBQUAD colour{};
    // The colour table follows the 40-byte header at four bytes an entry, so entry 2 starts at
    // byte 48. The header block must exist.
    std::memcpy(&colour, lock.bytes() + 40 + 4 * index, 4);
    return colour;
}

void SetColourEntry(DibImage& image, int index, RGBQUAD colour) {
    BlockLock lock(image.headerBlock);
    std::memcpy(lock.bytes() + 40 + 4 * index, &colour, 4);
}

void MakePicture(DibImage& image, int16_t width, int16_t height, const PixelRule& rule) {
    image.CreateBlankDib(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(image, x, y, rule(x, y));
}

uint8_t PixelAt(const DibImage& image, int x, int y) {
    BITMAPINFOHEADER header = HeaderOf(image);
    BlockLock bits(image.bitsBlock);
    return bits.bytes()[OffsetOf(header, x, y)];
}

void SetPixel(DibImage& image, int x, int y, uint8_t value) {
    BITMAPINFOHEADER header = HeaderOf(image);
    BlockLock bits(image.bitsBlock);
    bits.bytes()[OffsetOf(header, x, y)] = value;
}

std::vector<uint8_t> PixelBlock(const DibImage& image) {
    BlockLock bits(image.bitsBlock);
    if (!bits) return {};
    // The length is the memory block's own size, not one worked out from the header.
    return std::vector<uint8_t>(bits.bytes(), bits.bytes() + GlobalSize(image.bitsBlock));
}

std::vector<uint8_t> Pack(const PackedPicture& picture) {
    std::vector<uint8_t> out;
    // The fourth field holds two 16-bit values, planes below and bit count above: 8 bits give
    // 0x00080001.
    std::vector<uint32_t> fields = {40,
                                    uint32_t(picture.width),
                                    uint32_t(picture.height),
                                    1u | (uint32_t(picture.bitCount) << 16),
                                    0,
                                    0,
                                    5905,
                                    5905,
                                    picture.clrUsed,
                                    0};
    std::vector<uint8_t> header;
    for (uint32_t field : fields) kernel_test::appendDword(header, field);
    // A size of 12 keeps only the first three fields, and one above 40 adds zeros. The size field
    // is then overwritten to match, which needs at least 4 bytes.
    header.resize(picture.headerSize, 0);
    std::memcpy(header.data(), &picture.headerSize, 4);
    out = header;
    for (const RGBQUAD& c : picture.colours)
        out.insert(out.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, c.rgbReserved});
    // Each pixel takes one byte whatever bitCount says; that value changes only the header.
    uint32_t stride = DibStride(picture.width);
    for (int32_t row = picture.height - 1; row >= 0; --row)
        for (uint32_t x = 0; x < stride; ++x)
            out.push_back(x < uint32_t(picture.width) ? picture.pixel(int(x), row) : 0);
    // dropBytes must not exceed the bytes built so far, or the unsigned subtraction wraps.
    out.resize(out.size() - size_t(picture.dropBytes));
    return out;
}

ResourceScope::ResourceScope(const kernel_test::ResBuilder& builder) : bytes_(builder.bytes()) {
    platform::testing::replaceProgramResources(bytes_);
}

// Leaves an empty set of resources, not the earlier one, so an inner scope's end also takes away
// an outer scope's resources.
ResourceScope::~ResourceScope() {
    platform::testing::replaceProgramResources({});
}

}  // namespace anim_test

#include "anim/random.h"
#include "anim/scene.h"
#include "core/faults.h"
#include "gdi/screen.h"
#include "support/fake_backend.h"

namespace anim_test {

namespace {

constexpr char kClass[] = "AnimTestWindow";

LRESULT SceneTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SceneOnCreate(window, message, wParam, lParam);
            return 0;
        case WM_TIMER:
            SceneOnTimer(window, message, wParam, lParam);
            return 0;
        case WM_PAINT:
            SceneOnPaint(window, message, wParam, lParam);
            return 0;
        case WM_ERASEBKGND:
            // Unlike the other scene messages, this one passes the handler's answer back to the
            // sender.
            return SceneOnEraseBackground(window, message, wParam, lParam);
        case WM_DESTROY:
            SceneOnDestroy(window, message, wParam, lParam);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

SceneWindow::SceneWindow(int width, int height, platform::DisplayKind kind, unsigned seed,
                         const char* faults) {
    platform::testing::resetPlatform(width, height, kind);
    platform::faults::applyFaultList(faults);
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = SceneTestProc;
    windowClass.hInstance = kProgram;
    windowClass.lpszClassName = kClass;
    RegisterClass(&windowClass);
    // Seeded before the window exists, because creating it already runs scene code.
    SeedRandom(seed);
    window_ = CreateWindowEx(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0,
                             static_cast<int16_t>(width), static_cast<int16_t>(height), HWND{},
                             HMENU{}, kProgram, nullptr);
    // Paints now rather than when a message loop would get to it. If creation failed, window_ is a
    // null handle.
    UpdateWindow(window_);
}

SceneWindow::~SceneWindow() {
    // A test may have destroyed the window already. It has to go before its class, to which it
    // keeps a pointer.
    if (IsWindow(window_)) DestroyWindow(window_);
    UnregisterClass(kClass, kProgram);
}

void SceneWindow::RunFrame() {
    SendMessage(window_, WM_TIMER, kFrameTimerId, 0);
}

std::vector<uint32_t> ScreenRgb() {
    const platform::gdi::Screen& screen = platform::gdi::screen();
    std::vector<uint32_t> out(size_t(screen.width()) * size_t(screen.height()));
    // The last argument is the row pitch in pixels; the screen width leaves no gaps between rows.
    screen.readRgb(screen.bounds(), out.data(), screen.width());
    return out;
}

std::vector<uint32_t> PictureRgb(const DibImage& image) {
    BITMAPINFOHEADER header = HeaderOf(image);
    std::vector<uint32_t> table(256);
    for (int i = 0; i < 256; ++i) {
        RGBQUAD c = ColourEntry(image, i);
        // Red 1, green 2 and blue 3 become 0x010203. All 256 entries are read, so the image needs
        // a full table.
        table[size_t(i)] = (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
    }
    std::vector<uint8_t> block = PixelBlock(image);
    uint32_t stride = DibStride(header.biWidth);
    std::vector<uint32_t> out;
    out.reserve(size_t(header.biWidth) * size_t(header.biHeight));
    for (int32_t y = 0; y < header.biHeight; ++y)
        for (int32_t x = 0; x < header.biWidth; ++x)
            out.push_back(table[block[stride * uint32_t(header.biHeight - 1 - y) + uint32_t(x)]]);
    return out;
}

}  // namespace anim_test
