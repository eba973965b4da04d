/*
 * Makes, reads and writes identifiers held as sixteen octets. Random ones are cut as sixteen-byte
 * slices from a single draw, while parsing and printing treat each octet as two hexadecimal
 * digits, high half first, so parsed text prints back as the same identifier.
 */
#include "core/base/Uuid.h"

#include "core/base/Hashing.h"
#include "core/base/RandomBytes.h"

#include <algorithm>
#include <tuple>

namespace pelorin {

namespace {

constexpr bool isDashPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

Uuid Uuid::random() {
    return random(1).front();
}

std::vector<Uuid> Uuid::random(std::size_t count) {
    constexpr std::size_t size = std::tuple_size_v<Octets>;
    const Bytes bytes = randomBytes(count * size);
    std::vector<Uuid> ids;
    ids.reserve(count);
    for (std::size_t start = 0; start < bytes.size(); start += size) {
        Octets octets{};
        std::copy_n(bytes.data() + start, size, octets.begin());
        // The masks keep the random low bits and overwrite only the marker bits: 0xAB becomes 0x4B
        // here, and 0xFF becomes 0xBF in octet 8.
        octets[6] = static_cast<std::uint8_t>((octets[6] & 0x0F) | 0x40); // version 4
        octets[8] = static_cast<std::uint8_t>((octets[8] & 0x3F) | 0x80); // RFC variant
        ids.emplace_back(octets);
    }
    return ids;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    Octets octets{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDashPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexDigitValue(text[i]);
        if (value < 0)
            return std::nullopt;
        // nibble counts digits without the dashes. For "A7" the first digit stores 0xA0 and the
        // second adds 7, giving 0xA7. The 36 characters less four dashes leave 32 digits, so the
        // index never passes octet 15.
        auto& octet = octets[nibble / 2];
        octet = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : octet | value);
        ++nibble;
    }
    return Uuid(octets);
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(36);
    for (std::size_t i = 0; i < octets_.size(); ++i) {
        // Dashes before octets 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the ones
        // isDashPosition expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            result += '-';
        result += digits[octets_[i] >> 4];
        result += digits[octets_[i] & 0x0F];
    }
    return result;
}

} // namespace pelorin
