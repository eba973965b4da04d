#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A 128-bit universally unique identifier. New ones are random (version 4, RFC 9562); the text form
// is the 36-character upper-case form, and either case is accepted when reading.
class Uuid {
public:
    using Octets = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default;
    explicit constexpr Uuid(const Octets& octets) : octets_(octets) {}

    static Uuid random();
    // `count` random identifiers drawn from the generator in one request, for callers that need
    // many at once.
    static std::vector<Uuid> random(std::size_t count);
    // Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in either case; anything else gives nothing.
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;
    const Octets& octets() const { return octets_; }

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Octets octets_{};
};

} // namespace pelorin
