#include "core/pdf/PngEncoder.h"

#include "core/pdf/PageRenderer.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace pelorin {

namespace {

// Writes into `target` (null: only measures); returns the size of the whole file.
png_alloc_size_t write(png_image& image, const PageBitmap& bitmap, std::uint8_t* target,
                       png_alloc_size_t capacity) {
    png_alloc_size_t size = capacity;
    const int written =
        png_image_write_to_memory(&image, target, &size, 0, bitmap.rgba.data(), 0, nullptr);
    if (written == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("PNG encoding failed: " + message);
    }
    return size;
}

} // namespace

Bytes PngEncoder::encode(const PageBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4) {
        throw std::invalid_argument("a bitmap without pixels or with a buffer of another size");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    Bytes file(write(image, bitmap, nullptr, 0));
    file.resize(write(image, bitmap, file.data(), file.size()));
    return file;
}

} // namespace pelorin
