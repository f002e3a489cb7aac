// Draws the splash picture (bitmap 129): a steel portal frame with a roof
// truss, bolted base plates and an I-section, on a pale sky, 530 x 348
// pixels, written as an uncompressed 24-bit bottom-up bitmap file. Generated
// at build time so that the repository holds no half-megabyte image.
//
// The upper right and the band at the bottom stay light: the labels are
// painted in dark blue straight onto the picture there.
//
// Usage: make_splash_bitmap OUTPUT.bmp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 530;
constexpr int kHeight = 348;

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
public:
    Canvas() : pixels_(std::size_t(kWidth) * kHeight) {}

    void set(int x, int y, Rgb c, double coverage) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || coverage <= 0) return;
        Rgb& p = pixels_[std::size_t(y) * kWidth + x];
        p = mix(p, c, std::min(1.0, coverage));
    }
    Rgb get(int x, int y) const { return pixels_[std::size_t(y) * kWidth + x]; }

    // A straight bar of the given width with soft edges, as a beam in side view.
    void bar(double x0, double y0, double x1, double y1, double width, Rgb c) {
        const int left = int(std::min(x0, x1) - width) - 1, right = int(std::max(x0, x1) + width) + 1;
        const int top = int(std::min(y0, y1) - width) - 1, bottom = int(std::max(y0, y1) + width) + 1;
        const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const double t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0) : 0;
                const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
                set(x, y, c, width / 2 + 0.5 - std::sqrt(ex * ex + ey * ey));
            }
    }
    void box(double x0, double y0, double x1, double y1, Rgb c) {
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = int(x0); x < int(x1); ++x) set(x, y, c, 1);
    }
    void disc(double cx, double cy, double radius, Rgb c) {
        for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
            for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x)
                set(x, y, c, radius + 0.5 - std::hypot(x - cx, y - cy));
    }

private:
    std::vector<Rgb> pixels_;
};

void draw(Canvas& canvas) {
    const Rgb skyTop{214, 226, 238}, skyLow{246, 248, 250}, ground{226, 228, 230};
    const Rgb steel{62, 72, 84}, steelLight{112, 124, 138}, bolt{190, 196, 204};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            canvas.set(x, y, y < 270 ? mix(skyTop, skyLow, y / 270.0) : ground, 1);
    canvas.box(0, 268, kWidth, 271, steelLight);

    // Portal frame: two columns, a pitched rafter, a roof truss below it.
    const double base = 268, eaves = 120, ridge = 70, left = 40, right = 330, mid = (left + right) / 2;
    canvas.bar(left, base, left, eaves, 12, steel);
    canvas.bar(right, base, right, eaves, 12, steel);
    canvas.bar(left - 6, eaves + 4, mid, ridge, 11, steel);
    canvas.bar(mid, ridge, right + 6, eaves + 4, 11, steel);
    canvas.bar(left, eaves + 26, right, eaves + 26, 6, steelLight);
    for (int i = 0; i < 8; ++i) {
        const double x0 = left + (right - left) * i / 8.0, x1 = left + (right - left) * (i + 1) / 8.0;
        auto roofAt = [&](double x) { return x < mid ? eaves + (ridge - eaves) * (x - left) / (mid - left)
                                                     : ridge + (eaves - ridge) * (x - mid) / (right - mid); };
        canvas.bar(x1, eaves + 26, x1, roofAt(x1) + 4, 3, steelLight);
        if (i % 2 == 0) canvas.bar(x0, eaves + 26, x1, roofAt(x1) + 4, 3, steelLight);
        else canvas.bar(x0, roofAt(x0) + 4, x1, eaves + 26, 3, steelLight);
    }
    // Knee braces and bolted base plates.
    canvas.bar(left, eaves + 60, left + 40, eaves + 26, 5, steel);
    canvas.bar(right, eaves + 60, right - 40, eaves + 26, 5, steel);
    for (double x : {left, right}) {
        canvas.box(x - 16, base - 6, x + 16, base, steel);
        canvas.disc(x - 10, base - 3, 2, bolt);
        canvas.disc(x + 10, base - 3, 2, bolt);
    }
    // A purlin line of the next bay, in perspective, fading to the right.
    for (int i = 1; i <= 4; ++i) {
        const double x = right + 36.0 * i, top = eaves + 44 + 8.0 * i;
        canvas.bar(x, base, x, top, 7 - i, mix(steelLight, skyLow, 0.18 * i));
        canvas.bar(x - 36, top - 8, x, top, 3, mix(steelLight, skyLow, 0.18 * i));
    }

    // An I-section in cross-section on the ground line, left of centre.
    const double ix = 150, iy = 196, flange = 44, depth = 60, thick = 8, web = 6;
    canvas.box(ix - flange / 2, iy, ix + flange / 2, iy + thick, steel);
    canvas.box(ix - flange / 2, iy + depth - thick, ix + flange / 2, iy + depth, steel);
    canvas.box(ix - web / 2, iy, ix + web / 2, iy + depth, steel);
}

bool writeBitmap(const Canvas& canvas, const char* path) {
    const int rowBytes = (kWidth * 3 + 3) & ~3;
    const uint32_t imageBytes = uint32_t(rowBytes) * kHeight;
    std::vector<uint8_t> file(54 + imageBytes, 0);
    auto put16 = [&](std::size_t at, uint32_t v) { file[at] = uint8_t(v); file[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](std::size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    put32(38, 3780);  // 96 dots per inch
    put32(42, 3780);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = &file[54 + std::size_t(kHeight - 1 - y) * rowBytes];
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = canvas.get(x, y);
            row[3 * x + 0] = uint8_t(std::lround(std::clamp(c.b, 0.0, 255.0)));
            row[3 * x + 1] = uint8_t(std::lround(std::clamp(c.g, 0.0, 255.0)));
            row[3 * x + 2] = uint8_t(std::lround(std::clamp(c.r, 0.0, 255.0)));
        }
    }
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_bitmap OUTPUT.bmp\n");
        return 2;
    }
    Canvas canvas;
    draw(canvas);
    if (!writeBitmap(canvas, argv[1])) {
        std::fprintf(stderr, "make_splash_bitmap: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
