#include "core/pdf/PngEncoder.h"

#include "core/pdf/PageRenderer.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace pelorin {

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
    // A buffer of the largest size the file can have lets libpng compress the pixels once,
    // rather than once to measure and once to write.
    Bytes file(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = file.size();
    if (png_image_write_to_memory(&image, file.data(), &size, 0, bitmap.rgba.data(), 0, nullptr) ==
        0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("PNG encoding failed: " + message);
    }
    file.resize(size);
    file.shrink_to_fit();
    return file;
}

} // namespace pelorin
