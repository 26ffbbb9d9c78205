// Writes the platform's stock icons, the pictures LoadIcon gives for a null
// instance: 32 x 32 in the 16 standard colours, transparent around the shape.
//   application.ico  IDI_APPLICATION  a window with a navy title bar
//   hand.ico         IDI_HAND         a red stop disc with a white cross
//   question.ico     IDI_QUESTION     a blue disc with a white question mark
//   exclamation.ico  IDI_EXCLAMATION  a yellow triangle with a black "!"
//   asterisk.ico     IDI_ASTERISK     a white disc with a blue "i"
//
// usage: make_stock_icons OUTPUT_DIRECTORY

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "tools/icon_writer.h"

namespace {

class Canvas {
public:
    void plot(int x, int y, uint8_t colour) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        picture_.colour[y][x] = colour;
        picture_.opaque[y][x] = true;
    }

    // Every pixel whose centre lies inside.
    template <typename Inside>
    void fill(Inside inside, uint8_t colour) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (inside(x + 0.5, y + 0.5)) plot(x, y, colour);
    }

    void rect(int left, int top, int right, int bottom, uint8_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) plot(x, y, colour);
    }

    void disc(double radius, uint8_t colour) {
        fill(
            [&](double x, double y) {
                const double dx = x - kSize / 2.0, dy = y - kSize / 2.0;
                return dx * dx + dy * dy <= radius * radius;
            },
            colour);
    }

    // A shape drawn from rows of '#', each cell `scale` pixels square.
    void glyph(std::initializer_list<const char*> rows, int left, int top, int scale,
               uint8_t colour) {
        int y = top;
        for (const char* row : rows) {
            for (int column = 0; row[column]; ++column)
                if (row[column] == '#')
                    rect(left + column * scale, y, left + (column + 1) * scale, y + scale, colour);
            y += scale;
        }
    }

    const Picture& picture() const { return picture_; }

private:
    Picture picture_;
};

Picture application() {
    Canvas c;
    c.rect(1, 3, 31, 29, kBlack);
    c.rect(2, 4, 30, 28, kWhite);
    c.rect(2, 4, 30, 9, kNavy);
    return c.picture();
}

Picture hand() {
    Canvas c;
    c.disc(15, kBlack);
    c.disc(14, kRed);
    c.fill(
        [](double x, double y) {
            const bool inBox = x > 9 && x < 23 && y > 9 && y < 23;
            return inBox && (std::abs(x - y) < 2 || std::abs(x + y - kSize) < 2);
        },
        kWhite);
    return c.picture();
}

Picture question() {
    Canvas c;
    c.disc(15, kBlack);
    c.disc(14, kBlue);
    c.glyph({".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}, 8, 5, 3, kWhite);
    return c.picture();
}

Picture exclamation() {
    Canvas c;
    const auto triangle = [](double grow) {
        return [grow](double x, double y) {
            const double halfWidth = (y - 2 + grow) * 0.55 + grow;
            return y > 2 - grow && y < 29 + grow && std::abs(x - kSize / 2.0) < halfWidth;
        };
    };
    c.fill(triangle(1), kBlack);
    c.fill(triangle(0), kYellow);
    c.rect(14, 10, 18, 22, kBlack);
    c.rect(14, 24, 18, 27, kBlack);
    return c.picture();
}

Picture asterisk() {
    Canvas c;
    c.disc(15, kBlack);
    c.disc(14, kWhite);
    c.rect(14, 6, 18, 10, kBlue);
    c.rect(14, 12, 18, 25, kBlue);
    return c.picture();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_stock_icons OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* file;
        Picture picture;
    } icons[] = {
        {"application.ico", application()}, {"hand.ico", hand()},
        {"question.ico", question()},       {"exclamation.ico", exclamation()},
        {"asterisk.ico", asterisk()},
    };
    for (const auto& icon : icons)
        if (!WriteFileAtomically(dir + "/" + icon.file, EncodeIcon(icon.picture))) return 1;
    return 0;
}
