// DrawIcon: an icon's picture through its mask, at its own size.
#include "gdi/picture.h"
#include "user/icons.h"

// Returns FALSE without drawing when the handle gives no image or the image has no colours.
BOOL DrawIcon(HDC dc, int16_t x, int16_t y, HICON icon) {
    const platform::user::IconImage* image = platform::user::iconImage(icon);
    if (!image || image->colors.empty()) return FALSE;
    // Holds pointers into the image's own arrays, so the image must stay unchanged until
    // drawMaskedPicture returns.
    platform::gdi::MaskedPicture picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels = image->pixels.data();
    picture.transparent = image->transparent.data();
    picture.colours = image->colors.data();
    picture.colourCount = static_cast<int>(image->colors.size());
    return platform::gdi::drawMaskedPicture(dc, x, y, picture) ? TRUE : FALSE;
}
