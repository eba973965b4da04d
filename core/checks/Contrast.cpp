/*
 * Computes WCAG contrast from hexadecimal colours and searches for a replacement colour that meets
 * a target. Text is parsed to a 24-bit value, turned into luminance through a table of linear
 * channel values, and compared as a ratio. A suggestion is sought separately toward black and
 * toward white, and the closer result wins. The channel table is shared with the contrast audit
 * and built on first use.
 */
#include "core/checks/Contrast.h"

#include "core/base/Text.h"
#include "core/checks/ContrastAudit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pelorin {

namespace {

// The three weights add up to 1, so black gives 0 and white gives 1.
double luminanceOf(std::uint32_t rgb) {
    const auto& light = ContrastAudit::channelLight();
    return 0.2126 * light[(rgb >> 16) & 0xFF] + 0.7152 * light[(rgb >> 8) & 0xFF] +
           0.0722 * light[rgb & 0xFF];
}

// Six characters read as one unsigned hexadecimal number; a leading "+" is one of the six.
std::optional<std::uint32_t> parseSixHex(std::string_view digits) {
    if (digits.size() != 6) {
        return std::nullopt;
    }
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    // The number must use up the whole text: "12G456" stops at the G and is refused.
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> lenientColor(std::string_view color) {
    std::string cleaned = Text::trim(color);
    std::erase(cleaned, '#');
    return parseSixHex(cleaned);
}

struct Candidate {
    std::uint32_t rgb = 0;
    double distance = 0;
};

// Each channel moved by the fraction t toward `end`, rounded half away from zero.
std::uint32_t interpolate(std::uint32_t rgb, double end, double t) {
    // Channels are handled from red down to blue. A channel of 100 moved halfway toward 255 gives
    // 177.5, which becomes 178.
    std::uint32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double c = (rgb >> shift) & 0xFF;
        const double moved = std::clamp(std::round(c + t * (end - c)), 0.0, 255.0);
        result |= static_cast<std::uint32_t>(moved) << shift;
    }
    return result;
}

// The least move toward `end` (0 or 255) that reaches the target, found by 32 rounds of
// bisection over rounded colours; nothing when even the end colour falls short.
std::optional<Candidate> toward(std::uint32_t rgb, double end, double background, double target) {
    // Testing the rounded colour rather than the exact position ensures that the colour handed out
    // itself meets the target.
    const auto reaches = [&](std::uint32_t candidate) {
        return Contrast::ratioOfLuminances(luminanceOf(candidate), background) >= target;
    };
    if (!reaches(interpolate(rgb, end, 1))) {
        return std::nullopt;
    }
    // The upper bound stays at a position known to reach the target, beginning with the end colour
    // tested above. The caller has already established that the starting colour falls short, so
    // along the way the answer changes from no to yes once, even if the colour first has to cross
    // the background's luminance.
    double low = 0;
    double high = 1;
    for (int round = 0; round < 32; ++round) {
        const double mid = (low + high) / 2;
        (reaches(interpolate(rgb, end, mid)) ? high : low) = mid;
    }
    const std::uint32_t found = interpolate(rgb, end, high);
    if (!reaches(found)) {
        return std::nullopt;
    }
    // The squared distance uses the unrounded move, so it can separate two candidates more finely
    // than whole channel steps would.
    double distance = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double offset = high * (end - ((rgb >> shift) & 0xFF));
        distance += offset * offset;
    }
    return Candidate{found, distance};
}

} // namespace

const std::array<double, 256>& ContrastAudit::channelLight() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double s = static_cast<double>(i) / 255;
            // The sRGB curve is linear near black: channel values 0 to 10 take the first branch,
            // and 11 (about 0.0431) is the first to take the power.
            values[i] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

double Contrast::ratioOfLuminances(double first, double second) {
    // The 0.05 added to both sides keeps the divisor above zero for black; white against black
    // gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

std::optional<double> Contrast::luminance(std::string_view color) {
    const auto rgb = lenientColor(color);
    return rgb ? std::optional(luminanceOf(*rgb)) : std::nullopt;
}

std::optional<double> Contrast::ratio(std::string_view first, std::string_view second) {
    const auto a = luminance(first);
    const auto b = luminance(second);
    return a && b ? std::optional(ratioOfLuminances(*a, *b)) : std::nullopt;
}

std::optional<std::string> Contrast::suggestion(std::string_view color, std::string_view background,
                                                double target) {
    // Ratios lie between 1 and 21, so no colour could meet a target above that range. The finite
    // test also catches NaN, which would slip through both comparisons.
    if (!std::isfinite(target) || target < 1 || target > 21) {
        return std::nullopt;
    }
    const auto backgroundLight = luminance(background);
    if (!backgroundLight || !lenientColor(color) || !Text::isHexColor(color)) {
        return std::nullopt;
    }
    // The value is taken without a test because the strict format check above has already passed;
    // the first character is the "#".
    const std::uint32_t rgb = *parseSixHex(color.substr(1));
    if (ratioOfLuminances(luminanceOf(rgb), *backgroundLight) >= target) {
        return colorText(rgb);
    }
    // For "#777777" on white with target 4.5 the ratio is about 4.48. White itself reaches only 1,
    // so that direction gives nothing, and the move toward black stops at "#767676" with about
    // 4.54.
    const auto dark = toward(rgb, 0, *backgroundLight, target);
    const auto light = toward(rgb, 255, *backgroundLight, target);
    // On equal distances the darker colour is chosen.
    if (dark && (!light || dark->distance <= light->distance)) {
        return colorText(dark->rgb);
    }
    return light ? std::optional(colorText(light->rgb)) : std::nullopt;
}

std::string Contrast::colorText(std::uint32_t rgb) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += digits[(rgb >> shift) & 0xF];
    }
    return text;
}

std::optional<std::uint32_t> Contrast::sevenCharacterColor(std::string_view text) {
    if (text.size() != 7) {
        return std::nullopt;
    }
    return parseSixHex(text.substr(1));
}

} // namespace pelorin
