// Writes the six logo frames: views of one emblem, the letters ZAVK raised on
// a bevelled, shaded badge, turning about its vertical axis. Each frame is a
// 102 x 116 8-bit bitmap; all six share one colour table with black at entry
// 0, the background, and at most 236 other colours.
//
// The badge is a solid bounded by a height field on either side (the back
// carries the design mirrored, so that it reads the right way round when
// seen from behind). Every pixel is ray-cast at 4 x 4 samples, lit, and the
// samples averaged against black; the colours of all frames are then reduced
// to one shared table.
//
// usage: make_frames OUTPUT_DIRECTORY   (writes logo1001.bmp ... logo1006.bmp)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/binary_writer.h"

namespace {

constexpr int kWidth = 102;
constexpr int kHeight = 116;
constexpr int kFrames = 6;
constexpr int kColours = 236;
constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Normalized(Vec a) {
    return a * (1.0 / std::sqrt(Dot(a, a)));
}

double SmoothStep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// --- The emblem's plan: badge outline and letters, in pixels, y downwards ---

constexpr double kBadgeHalfWidth = 47.0;
constexpr double kBadgeHalfHeight = 54.0;
constexpr double kCornerRadius = 17.0;

// Signed distance to the badge outline: positive inside.
double BadgeInside(double x, double y) {
    double qx = std::fabs(x) - (kBadgeHalfWidth - kCornerRadius);
    double qy = std::fabs(y) - (kBadgeHalfHeight - kCornerRadius);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return -(outside + std::min(std::max(qx, qy), 0.0) - kCornerRadius);
}

using Contour = std::vector<std::array<double, 2>>;
using Glyph = std::vector<Contour>;  // outer contours and holes, even-odd

// Letters on a unit box, y downwards: a geometric face of our own.
const Glyph kLetterZ = {{{0.00, 0.00},
                         {1.00, 0.00},
                         {1.00, 0.19},
                         {0.33, 0.81},
                         {1.00, 0.81},
                         {1.00, 1.00},
                         {0.00, 1.00},
                         {0.00, 0.81},
                         {0.67, 0.19},
                         {0.00, 0.19}}};
const Glyph kLetterA = {
    {{0.00, 1.00},
     {0.37, 0.00},
     {0.63, 0.00},
     {1.00, 1.00},
     {0.77, 1.00},
     {0.68, 0.75},
     {0.32, 0.75},
     {0.23, 1.00}},
    {{0.50, 0.29}, {0.605, 0.57}, {0.395, 0.57}},
};
const Glyph kLetterV = {{{0.00, 0.00},
                         {0.23, 0.00},
                         {0.50, 0.73},
                         {0.77, 0.00},
                         {1.00, 0.00},
                         {0.63, 1.00},
                         {0.37, 1.00}}};
const Glyph kLetterK = {{{0.00, 0.00},
                         {0.24, 0.00},
                         {0.24, 0.42},
                         {0.69, 0.00},
                         {1.00, 0.00},
                         {0.50, 0.46},
                         {1.00, 1.00},
                         {0.69, 1.00},
                         {0.34, 0.59},
                         {0.24, 0.69},
                         {0.24, 1.00},
                         {0.00, 1.00}}};

struct PlacedGlyph {
    const Glyph* glyph;
    double left, top, width, height;
};

// Two rows: ZA over VK.
constexpr double kLetterWidth = 28.0;
constexpr double kLetterHeight = 33.0;
constexpr double kLetterGapX = 8.0;
constexpr double kLetterGapY = 10.0;
const PlacedGlyph kLetters[] = {
    {&kLetterZ, -kLetterGapX / 2 - kLetterWidth, -kLetterGapY / 2 - kLetterHeight, kLetterWidth,
     kLetterHeight},
    {&kLetterA, kLetterGapX / 2, -kLetterGapY / 2 - kLetterHeight, kLetterWidth, kLetterHeight},
    {&kLetterV, -kLetterGapX / 2 - kLetterWidth, kLetterGapY / 2, kLetterWidth, kLetterHeight},
    {&kLetterK, kLetterGapX / 2, kLetterGapY / 2, kLetterWidth, kLetterHeight},
};

// Signed distance to a glyph's outline, positive inside (even-odd rule).
double GlyphInside(const PlacedGlyph& placed, double px, double py) {
    double best = 1e9;
    bool inside = false;
    for (const Contour& contour : *placed.glyph) {
        size_t n = contour.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double ax = placed.left + contour[j][0] * placed.width;
            double ay = placed.top + contour[j][1] * placed.height;
            double bx = placed.left + contour[i][0] * placed.width;
            double by = placed.top + contour[i][1] * placed.height;
            double ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
            double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey) inside = !inside;
        }
    }
    return inside ? best : -best;
}

double LettersInside(double x, double y) {
    double best = -1e9;
    for (const PlacedGlyph& placed : kLetters) best = std::max(best, GlyphInside(placed, x, y));
    return best;
}

// --- The relief: half-thickness of the solid over the plan, and materials ---

enum Material : uint8_t { kGold, kEnamel, kLetterGold };

constexpr double kRimHalfThickness = 1.8;
constexpr double kFaceHalfThickness = 4.0;
constexpr double kBevelWidth = 7.0;
constexpr double kRingFrom = 9.5, kRingTo = 12.0, kRingHeight = 0.9;
constexpr double kLetterHeightAbove = 1.6, kLetterBevel = 1.1;
constexpr double kMaxHalfThickness = kFaceHalfThickness + kLetterHeightAbove + 0.5;

struct Relief {
    double height;
    Material material;
};

Relief ReliefAt(double x, double y) {
    double d = BadgeInside(x, y);
    if (d < kBevelWidth) {
        // A quarter-round bevel from the rim up to the face.
        double t = 1.0 - std::clamp(d, 0.0, kBevelWidth) / kBevelWidth;
        double rise = std::sqrt(std::max(0.0, 1.0 - t * t));
        return {kRimHalfThickness + (kFaceHalfThickness - kRimHalfThickness) * rise, kGold};
    }
    if (d > kRingFrom && d < kRingTo) {
        double t = (d - kRingFrom) / (kRingTo - kRingFrom) * 2.0 - 1.0;
        return {kFaceHalfThickness + kRingHeight * std::sqrt(1.0 - t * t), kGold};
    }
    double letter = LettersInside(x, y);
    if (letter > 0.0) {
        double rise = SmoothStep(0.0, kLetterBevel, letter);
        return {kFaceHalfThickness + kLetterHeightAbove * rise, kLetterGold};
    }
    return {kFaceHalfThickness, kEnamel};
}

// The relief sampled on a fine grid, so that the ray casting can afford it.
class ReliefGrid {
public:
    static constexpr int kPerPixel = 8;
    static constexpr double kHalfX = 52.0, kHalfY = 59.0;

    ReliefGrid()
        : columns_(int(2 * kHalfX * kPerPixel) + 1),
          rows_(int(2 * kHalfY * kPerPixel) + 1),
          height_(size_t(columns_) * rows_),
          material_(size_t(columns_) * rows_) {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                Relief relief =
                    ReliefAt(c / double(kPerPixel) - kHalfX, r / double(kPerPixel) - kHalfY);
                height_[size_t(r) * columns_ + c] = relief.height;
                material_[size_t(r) * columns_ + c] = relief.material;
            }
        }
    }

    // Half-thickness at a point of the plan, interpolated.
    double Height(double x, double y) const {
        double gx = (x + kHalfX) * kPerPixel, gy = (y + kHalfY) * kPerPixel;
        int c = std::clamp(int(gx), 0, columns_ - 2), r = std::clamp(int(gy), 0, rows_ - 2);
        double fx = gx - c, fy = gy - r;
        auto at = [&](int cc, int rr) { return height_[size_t(rr) * columns_ + cc]; };
        double top = at(c, r) * (1 - fx) + at(c + 1, r) * fx;
        double bottom = at(c, r + 1) * (1 - fx) + at(c + 1, r + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

    Material MaterialAt(double x, double y) const {
        int c = std::clamp(int(std::lround((x + kHalfX) * kPerPixel)), 0, columns_ - 1);
        int r = std::clamp(int(std::lround((y + kHalfY) * kPerPixel)), 0, rows_ - 1);
        return material_[size_t(r) * columns_ + c];
    }

private:
    int columns_, rows_;
    std::vector<double> height_;
    std::vector<Material> material_;
};

// --- The solid and the ray casting ---

// The front (z >= 0) carries the design; the back carries it mirrored.
struct Badge {
    const ReliefGrid& grid;

    double HalfThickness(double x, double y, double z) const {
        return grid.Height(z >= 0 ? x : -x, y);
    }
    bool Inside(double x, double y, double z) const {
        return BadgeInside(x, y) > 0.0 && std::fabs(z) <= HalfThickness(x, y, z);
    }
    Material MaterialAt(double x, double y, double z) const {
        return grid.MaterialAt(z >= 0 ? x : -x, y);
    }

    // The outward normal where a ray met the solid at (x, y, z).
    Vec NormalAt(double x, double y, double z) const {
        double wall = -BadgeInside(x, y);
        double face = std::fabs(z) - HalfThickness(x, y, z);
        constexpr double e = 0.15;
        if (wall > face) {
            double gx = BadgeInside(x + e, y) - BadgeInside(x - e, y);
            double gy = BadgeInside(x, y + e) - BadgeInside(x, y - e);
            return Normalized({-gx, -gy, 0.0});
        }
        double sign = z >= 0 ? 1.0 : -1.0;
        double hx = HalfThickness(x + e, y, z) - HalfThickness(x - e, y, z);
        double hy = HalfThickness(x, y + e, z) - HalfThickness(x, y - e, z);
        return Normalized({-hx / (2 * e), -hy / (2 * e), sign});
    }
};

struct Hit {
    Vec point;  // in the badge's own coordinates
    bool found = false;
};

// The badge turned by `angle` about the vertical axis: view u = x cos + z sin,
// depth w = -x sin + z cos, the viewer far out on +w.
Vec ToBadge(double u, double v, double w, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {u * c - w * s, v, u * s + w * c};
}

Vec ToView(Vec n, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {n.x * c + n.z * s, n.y, -n.x * s + n.z * c};
}

Hit CastRay(const Badge& badge, double u, double v, double angle) {
    constexpr double kStep = 0.08;
    double c = std::cos(angle), s = std::sin(angle);
    // Only the part of the ray inside the solid's bounding slab can hit.
    double from = 80.0, to = -80.0;
    if (std::fabs(c) > 1e-9) {
        double a = (kMaxHalfThickness - u * s) / c, b = (-kMaxHalfThickness - u * s) / c;
        from = std::min(from, std::max(a, b));
        to = std::max(to, std::min(a, b));
    }
    if (std::fabs(s) > 1e-9) {
        double a = (u * c + kBadgeHalfWidth + 1) / s, b = (u * c - kBadgeHalfWidth - 1) / s;
        from = std::min(from, std::max(a, b));
        to = std::max(to, std::min(a, b));
    }
    auto inside = [&](double w) {
        Vec p = ToBadge(u, v, w, angle);
        return badge.Inside(p.x, p.y, p.z);
    };
    for (double w = from; w >= to; w -= kStep) {
        if (!inside(w)) continue;
        double outside = w + kStep, in = w;
        for (int i = 0; i < 24; ++i) {
            double mid = (outside + in) / 2;
            (inside(mid) ? in : outside) = mid;
        }
        return {ToBadge(u, v, in, angle), true};
    }
    return {};
}

// --- Lighting, in linear light ---

struct Surface {
    Vec base;
    double diffuse, specular, shininess, reflection;
    bool metal;
};

Surface SurfaceOf(Material material) {
    switch (material) {
        case kGold:
            return {{1.00, 0.62, 0.16}, 0.22, 0.9, 30, 0.85, true};
        case kLetterGold:
            return {{1.00, 0.70, 0.24}, 0.25, 1.0, 45, 0.95, true};
        case kEnamel:
            return {{0.012, 0.030, 0.24}, 0.90, 0.35, 60, 0.05, false};
    }
    return {};
}

// A studio for the metal to mirror: dark below the horizon, bright above and
// toward the light at the upper left.
double SkyAt(Vec direction) {
    double up = -direction.y;
    double sky = 0.05 + 0.8 * SmoothStep(-0.5, 0.7, up);
    sky += 0.35 * SmoothStep(0.0, 0.9, -direction.x) * SmoothStep(-0.3, 0.3, up);
    return sky;
}

Vec Shade(Vec normal, Material material) {
    const Vec toLight = Normalized({-0.45, -0.60, 0.66});
    const Vec toViewer = {0, 0, 1};
    Surface s = SurfaceOf(material);
    double lambert = std::max(0.0, Dot(normal, toLight));
    Vec half = Normalized(toLight + toViewer);
    double highlight = std::pow(std::max(0.0, Dot(normal, half)), s.shininess);
    Vec reflected = normal * (2 * Dot(normal, toViewer)) - toViewer;
    Vec tint = s.metal ? s.base * 0.6 + Vec{0.4, 0.4, 0.4} : Vec{1, 1, 1};
    Vec colour = s.base * (0.04 + s.diffuse * lambert);
    colour = colour + s.base * (s.reflection * SkyAt(reflected));
    colour = colour + tint * (s.specular * highlight);
    return colour;
}

// --- Frames ---

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

uint8_t ToDisplay(double linear) {
    return uint8_t(std::lround(255.0 * std::pow(std::clamp(linear, 0.0, 1.0), 1.0 / 2.2)));
}

// One view: colours, with coverage, for every pixel; the border stays empty.
struct View {
    std::array<Rgb, kWidth * kHeight> colour{};
    std::array<bool, kWidth * kHeight> opaque{};
};

View RenderView(const Badge& badge, double angle) {
    constexpr int kSamples = 4;
    View view;
    for (int py = 1; py < kHeight - 1; ++py) {
        for (int px = 1; px < kWidth - 1; ++px) {
            Vec sum;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double u = px + (sx + 0.5) / kSamples - kWidth / 2.0;
                    double v = py + (sy + 0.5) / kSamples - kHeight / 2.0;
                    Hit hit = CastRay(badge, u, v, angle);
                    if (!hit.found) continue;
                    Vec n = badge.NormalAt(hit.point.x, hit.point.y, hit.point.z);
                    Material m = badge.MaterialAt(hit.point.x, hit.point.y, hit.point.z);
                    if (BadgeInside(hit.point.x, hit.point.y) < 0.6) m = kGold;  // the edge
                    sum = sum + Shade(ToView(n, angle), m);
                    ++hits;
                }
            }
            Vec mean = sum * (1.0 / (kSamples * kSamples));
            Rgb rgb{ToDisplay(mean.x), ToDisplay(mean.y), ToDisplay(mean.z)};
            int i = py * kWidth + px;
            // Samples that barely touch the badge leave the background.
            view.opaque[i] = hits >= 1 && (rgb.r | rgb.g | rgb.b) > 2;
            view.colour[i] = rgb;
        }
    }
    return view;
}

// --- One colour table for all frames: a weighted k-means over the colours ---

struct Centre {
    double r, g, b;
};

double Distance(const Centre& c, const Rgb& p) {
    double dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;  // green weighs most to the eye
}

std::vector<Centre> ReduceColours(const std::map<Rgb, int>& counts, int wanted) {
    std::vector<std::pair<Rgb, int>> colours(counts.begin(), counts.end());
    // Start from the colours spread evenly by brightness, which is fixed
    // and gives every tone a share.
    std::sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
        int la = a.first.r * 2 + a.first.g * 4 + a.first.b * 3;
        int lb = b.first.r * 2 + b.first.g * 4 + b.first.b * 3;
        return la != lb ? la < lb : a.first < b.first;
    });
    std::vector<Centre> centres;
    for (int k = 0; k < wanted && k < int(colours.size()); ++k) {
        const Rgb& p = colours[size_t(k) * colours.size() / size_t(wanted)].first;
        centres.push_back({double(p.r), double(p.g), double(p.b)});
    }
    std::vector<int> owner(colours.size());
    for (int round = 0; round < 40; ++round) {
        for (size_t i = 0; i < colours.size(); ++i) {
            double best = 1e18;
            for (size_t k = 0; k < centres.size(); ++k) {
                double d = Distance(centres[k], colours[i].first);
                if (d < best) best = d, owner[i] = int(k);
            }
        }
        std::vector<Centre> sums(centres.size(), Centre{0, 0, 0});
        std::vector<double> weights(centres.size(), 0);
        for (size_t i = 0; i < colours.size(); ++i) {
            double w = colours[i].second;
            sums[owner[i]].r += w * colours[i].first.r;
            sums[owner[i]].g += w * colours[i].first.g;
            sums[owner[i]].b += w * colours[i].first.b;
            weights[owner[i]] += w;
        }
        for (size_t k = 0; k < centres.size(); ++k)
            if (weights[k] > 0)
                centres[k] = {sums[k].r / weights[k], sums[k].g / weights[k],
                              sums[k].b / weights[k]};
    }
    return centres;
}

// The table: black first, then the reduced colours, distinct and never black.
std::vector<Rgb> MakeTable(const std::vector<Centre>& centres) {
    std::vector<Rgb> table = {Rgb{}};
    for (const Centre& c : centres) {
        Rgb rgb{uint8_t(std::lround(c.r)), uint8_t(std::lround(c.g)), uint8_t(std::lround(c.b))};
        if (rgb == Rgb{}) rgb = {1, 1, 1};
        if (std::find(table.begin(), table.end(), rgb) == table.end()) table.push_back(rgb);
    }
    return table;
}

uint8_t NearestEntry(const std::vector<Rgb>& table, const Rgb& p) {
    double best = 1e18;
    uint8_t index = 1;
    for (size_t k = 1; k < table.size(); ++k) {
        double d = Distance({double(table[k].r), double(table[k].g), double(table[k].b)}, p);
        if (d < best) best = d, index = uint8_t(k);
    }
    return index;
}

std::vector<uint8_t> EncodeBitmap(const View& view, const std::vector<Rgb>& table) {
    constexpr uint32_t stride = (kWidth + 3) & ~3u;
    constexpr uint32_t pixelBytes = stride * kHeight;
    constexpr uint32_t headerAndTable = 40 + 256 * 4;
    BinaryWriter w;
    w.U8('B'), w.U8('M'), w.U32(14 + headerAndTable + pixelBytes), w.U32(0);
    w.U32(14 + headerAndTable);
    w.U32(40), w.U32(kWidth), w.U32(kHeight), w.U16(1), w.U16(8), w.U32(0), w.U32(pixelBytes);
    w.U32(5905), w.U32(5905), w.U32(0), w.U32(0);
    for (size_t k = 0; k < 256; ++k) {
        Rgb c = k < table.size() ? table[k] : Rgb{};
        w.U8(c.b), w.U8(c.g), w.U8(c.r), w.U8(0);
    }
    for (int y = kHeight - 1; y >= 0; --y) {
        for (uint32_t x = 0; x < stride; ++x) {
            int i = y * kWidth + int(x);
            bool drawn = x < kWidth && view.opaque[i];
            w.U8(drawn ? NearestEntry(table, view.colour[i]) : 0);
        }
    }
    return w.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_frames OUTPUT_DIRECTORY\n");
        return 2;
    }
    ReliefGrid grid;
    Badge badge{grid};
    std::vector<View> views;
    std::map<Rgb, int> counts;
    for (int k = 0; k < kFrames; ++k) {
        // Half a turn in six steps, none of them edge-on.
        double angle = (15.0 + 30.0 * k) * kPi / 180.0;
        views.push_back(RenderView(badge, angle));
        for (int i = 0; i < kWidth * kHeight; ++i)
            if (views.back().opaque[i]) ++counts[views.back().colour[i]];
    }
    std::vector<Rgb> table = MakeTable(ReduceColours(counts, kColours));
    for (int k = 0; k < kFrames; ++k) {
        std::string path = std::string(argv[1]) + "/logo" + std::to_string(1001 + k) + ".bmp";
        if (!WriteFileAtomically(path, EncodeBitmap(views[size_t(k)], table))) return 1;
    }
    return 0;
}
