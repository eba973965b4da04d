// bench_screen_ink <framebuffer> <seconds>
//   watches the screen of an X server that keeps it in a file (Xvfb -fbdir: the file is its
//   screen in XWD format, updated as windows draw) for <seconds>, sampling it every 2 ms, and
//   prints the seconds from its start until the dark pixels on the screen first reached 90 % of
//   their number at the end: the moment what a program shows had mostly been drawn. Started
//   together with a viewer of a text page, that is the viewer's time to its first page.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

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

// The value of the colour channel under `mask`, scaled to 0..255.
unsigned channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const std::uint32_t most = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / most);
}

std::size_t darkPixels(const unsigned char* file, const Header& header) {
    const unsigned char* pixels = file + header.size + std::size_t{header.colours} * 12;
    std::size_t dark = 0;
    for (std::uint32_t y = 0; y < header.height; ++y) {
        const unsigned char* row = pixels + std::size_t{y} * header.bytesPerLine;
        for (std::uint32_t x = 0; x < header.width; ++x) {
            const unsigned char* at = row + std::size_t{x} * 4;
            const std::uint32_t pixel =
                header.byteOrder == 0 ? std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 |
                                            std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24
                                      : bigEndian(at);
            const unsigned luminance =
                (channel(pixel, header.masks[0]) * 3 + channel(pixel, header.masks[1]) * 6 +
                 channel(pixel, header.masks[2])) /
                10;
            dark += luminance < 96 ? 1 : 0;
        }
    }
    return dark;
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
    if (header.bitsPerPixel != 32 || header.size + std::size_t{header.colours} * 12 +
                                             std::size_t{header.bytesPerLine} * header.height >
                                         length) {
        std::fprintf(stderr, "The framebuffer is not a 32-bit screen.\n");
        return 1;
    }
    const auto watched = std::chrono::duration<double>(std::atof(argv[2]));
    std::vector<std::pair<double, std::size_t>> samples;
    for (;;) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        samples.emplace_back(seconds, darkPixels(file, header));
        if (seconds >= watched.count()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::size_t last = samples.back().second;
    for (const auto& [seconds, dark] : samples) {
        if (dark * 10 >= last * 9 && last > 0) {
            std::printf("%.4f\n", seconds);
            return 0;
        }
    }
    std::fprintf(stderr, "Nothing was drawn.\n");
    return 1;
}
