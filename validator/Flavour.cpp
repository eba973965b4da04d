#include "validator/Flavour.h"

#include <array>

namespace pelorin::validator {

std::optional<Flavour> Flavour::parse(std::string_view code) {
    static constexpr std::array<std::string_view, 13> codes = {
        "ua1", "ua2", "1a", "1b", "2a", "2b", "2u", "3a", "3b", "3u", "4", "4e", "4f"};
    for (std::string_view known : codes) {
        if (known == code) {
            return Flavour{std::string(code)};
        }
    }
    return std::nullopt;
}

} // namespace pelorin::validator
