// bench_screen_ink <framebuffer> <seconds>
//   watches the screen of an X server that keeps it in a file (Xvfb -fbdir: the file is its
//   screen in XWD format, updated as windows draw) for <seconds> and prints the seconds from its
//   start until a program's first page had been drawn, measured the same way for any viewer:
//   - every few milliseconds it counts the dark pixels (luminance below 96) of each 16 × 16 cell
//     of the screen;
//   - at the end it finds where the page lies: the largest connected area of white pixels on the
//     last screen (a page's paper: a viewer draws nothing else that large in white; the screen's
//     root window must be neither white nor dark, so set it to mid grey with xsetroot, and the
//     page must have white paper);
//   - the first page had been drawn at the first sample at which that area showed a page (at
//     least 500 dark pixels, and dark in less than half of it: a new X window is black until its
//     first paint) and then kept it for a second: every later sample of that second differs from
//     it by at most 10 % of its dark pixels, counted cell by cell. A page still being drawn
//     changes, a page shown stays; a viewer that later goes to another page (as one may go to
//     the page of the first element it selects) does not move the moment.
//   Started together with a viewer of a PDF, that is the viewer's time to its first page,
//   whatever else its window shows around the page and whenever that appears.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t cell = 16;

// The fields of the XWD header that locate and decode the pixels (all 32-bit, big-endian).
struct Header {
    std::uint32_t size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t byteOrder = 0; // 0: least significant byte first
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t bytesPerLine = 0;
    std::uint32_t masks[3] = {};
    std::uint32_t colours = 0;
};

std::uint32_t bigEndian(const unsigned char* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           std::uint32_t{at[3]};
}

Header readHeader(const unsigned char* file) {
    Header header;
    header.size = bigEndian(file);
    header.width = bigEndian(file + 4 * 4);
    header.height = bigEndian(file + 5 * 4);
    header.byteOrder = bigEndian(file + 7 * 4);
    header.bitsPerPixel = bigEndian(file + 11 * 4);
    header.bytesPerLine = bigEndian(file + 12 * 4);
    for (int i = 0; i < 3; ++i) {
        header.masks[i] = bigEndian(file + static_cast<std::size_t>(14 + i) * 4);
    }
    header.colours = bigEndian(file + 19 * 4);
    return header;
}

// One colour channel of a pixel: where it lies and its largest value.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t most = 1;

    explicit Channel(std::uint32_t channelMask) : mask(channelMask) {
        if (mask == 0)
            return;
        while (((mask >> shift) & 1u) == 0) {
            ++shift;
        }
        most = mask >> shift;
    }
    // The channel's value in `pixel`, scaled to 0..255.
    unsigned of(std::uint32_t pixel) const {
        return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / most);
    }
};

// The screen's pixels as luminance, 0..255, row by row.
class Screen {
public:
    Screen(const unsigned char* file, const Header& header)
        : file_(file), header_(header), red_(header.masks[0]), green_(header.masks[1]),
          blue_(header.masks[2]), luminance_(std::size_t{header.width} * header.height) {}

    const std::vector<unsigned char>& read() {
        const unsigned char* pixels = file_ + header_.size + std::size_t{header_.colours} * 12;
        for (std::uint32_t y = 0; y < header_.height; ++y) {
            const unsigned char* row = pixels + std::size_t{y} * header_.bytesPerLine;
            unsigned char* out = luminance_.data() + std::size_t{y} * header_.width;
            for (std::uint32_t x = 0; x < header_.width; ++x) {
                const unsigned char* at = row + std::size_t{x} * 4;
                const std::uint32_t pixel = header_.byteOrder == 0
                                                ? std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 |
                                                      std::uint32_t{at[2]} << 16 |
                                                      std::uint32_t{at[3]} << 24
                                                : bigEndian(at);
                out[x] = static_cast<unsigned char>(
                    (red_.of(pixel) * 3 + green_.of(pixel) * 6 + blue_.of(pixel)) / 10);
            }
        }
        return luminance_;
    }

private:
    const unsigned char* file_;
    Header header_;
    Channel red_, green_, blue_;
    std::vector<unsigned char> luminance_;
};

// The dark pixels of each cell, cells row by row.
std::vector<std::uint16_t> darkCells(const std::vector<unsigned char>& luminance,
                                     std::uint32_t width, std::uint32_t height) {
    const std::uint32_t columns = width / cell;
    const std::uint32_t rows = height / cell;
    std::vector<std::uint16_t> cells(std::size_t{columns} * rows);
    for (std::uint32_t y = 0; y < rows * cell; ++y) {
        const unsigned char* row = luminance.data() + std::size_t{y} * width;
        std::uint16_t* counts = cells.data() + std::size_t{y / cell} * columns;
        for (std::uint32_t x = 0; x < columns * cell; ++x) {
            if (row[x] < 96)
                ++counts[x / cell];
        }
    }
    return cells;
}

struct Box {
    std::uint32_t left = 0, top = 0, right = 0, bottom = 0; // inclusive
    std::size_t area = 0;
};

// The bounding box of the largest 4-connected area of white pixels (luminance 250 and above):
// the paper of the page shown. Viewers draw nothing else that large in white, and the screen's
// root window is grey.
Box largestWhiteArea(const std::vector<unsigned char>& luminance, std::uint32_t width,
                     std::uint32_t height) {
    constexpr unsigned char light = 250;
    std::vector<bool> seen(luminance.size());
    std::vector<std::size_t> stack;
    Box best;
    for (std::size_t start = 0; start < luminance.size(); ++start) {
        if (seen[start] || luminance[start] < light)
            continue;
        Box box{width, height, 0, 0, 0};
        seen[start] = true;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            const auto x = static_cast<std::uint32_t>(at % width);
            const auto y = static_cast<std::uint32_t>(at / width);
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.area;
            const auto visit = [&](std::size_t next) {
                if (!seen[next] && luminance[next] >= light) {
                    seen[next] = true;
                    stack.push_back(next);
                }
            };
            if (x > 0)
                visit(at - 1);
            if (x + 1 < width)
                visit(at + 1);
            if (y > 0)
                visit(at - width);
            if (y + 1 < height)
                visit(at + width);
        }
        if (box.area > best.area)
            best = box;
    }
    return best;
}

// Calls `each` with the index of every cell that lies wholly inside `box`.
template <class Each> void cellsInside(std::uint32_t columns, const Box& box, Each each) {
    for (std::uint32_t row = (box.top + cell - 1) / cell; (row + 1) * cell <= box.bottom + 1;
         ++row) {
        for (std::uint32_t column = (box.left + cell - 1) / cell;
             (column + 1) * cell <= box.right + 1; ++column) {
            each(std::size_t{row} * columns + column);
        }
    }
}

// The dark pixels of the cells inside `box`.
std::size_t inkInside(const std::vector<std::uint16_t>& cells, std::uint32_t columns,
                      const Box& box) {
    std::size_t ink = 0;
    cellsInside(columns, box, [&](std::size_t at) { ink += cells[at]; });
    return ink;
}

// How far the dark pixels of the cells inside `box` are from the last screen's, cell by cell:
// a window still black or still blank inside is far, a page drawn is near.
std::size_t distanceInside(const std::vector<std::uint16_t>& cells,
                           const std::vector<std::uint16_t>& last, std::uint32_t columns,
                           const Box& box) {
    std::size_t distance = 0;
    cellsInside(columns, box, [&](std::size_t at) {
        distance += cells[at] > last[at] ? cells[at] - last[at] : last[at] - cells[at];
    });
    return distance;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: bench_screen_ink <framebuffer> <seconds>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int descriptor = open(argv[1], O_RDONLY);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size < 100) {
        std::fprintf(stderr, "The framebuffer cannot be read.\n");
        return 1;
    }
    const auto length = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) {
        std::fprintf(stderr, "The framebuffer cannot be mapped.\n");
        return 1;
    }
    const auto* file = static_cast<const unsigned char*>(mapped);
    const Header header = readHeader(file);
    if (header.bitsPerPixel != 32 || header.width < cell || header.height < cell ||
        header.size + std::size_t{header.colours} * 12 +
                std::size_t{header.bytesPerLine} * header.height >
            length) {
        std::fprintf(stderr, "The framebuffer is not a 32-bit screen.\n");
        return 1;
    }
    Screen screen(file, header);
    const auto watched = std::chrono::duration<double>(std::atof(argv[2]));
    std::vector<double> times;
    std::vector<std::vector<std::uint16_t>> samples;
    for (;;) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.push_back(seconds);
        samples.push_back(darkCells(screen.read(), header.width, header.height));
        if (seconds >= watched.count()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const Box page = largestWhiteArea(screen.read(), header.width, header.height);
    const std::uint32_t columns = header.width / cell;
    std::size_t area = 0;
    cellsInside(columns, page, [&](std::size_t) { area += std::size_t{cell} * cell; });
    if (area < 10'000) {
        std::fprintf(stderr, "No page was drawn.\n");
        return 1;
    }
    // The first sample that shows a page, and keeps showing it for `settled` seconds.
    constexpr double settled = 1.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t ink = inkInside(samples[i], columns, page);
        // A page leaves hundreds of dark pixels; a window not yet painted is dark all over.
        if (ink < 500 || ink * 2 > area)
            continue;
        bool kept = true;
        for (std::size_t j = i + 1; j < samples.size() && times[j] <= times[i] + settled; ++j) {
            if (distanceInside(samples[j], samples[i], columns, page) * 10 > ink) {
                kept = false;
                break;
            }
        }
        if (kept) {
            std::printf("%.4f\n", times[i]);
            return 0;
        }
    }
    std::fprintf(stderr, "No page was drawn.\n");
    return 1;
}
