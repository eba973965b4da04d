#include "engine/repair/FieldAppearance.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <array>
#include <charconv>

namespace pelorin::engine {

namespace {

constexpr double padding = 2;
constexpr double leading = 1.15; // line distance as a multiple of the font size
// The distance of four Bézier control points from the ends of a quarter circle, per radius.
constexpr double kappa = 0.5523;

std::string number(double value) {
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("0");
}

std::string numbers(std::initializer_list<double> values) {
    std::string written;
    for (const double value : values) {
        written += number(value) + ' ';
    }
    return written;
}

std::string encoded(const std::string& text) {
    return "<" + QUtil::hex_encode(QUtil::utf8_to_win_ansi(text, '?')) + ">";
}

std::string border(double width, double height) {
    return "q 1 g " + numbers({0, 0, width, height}) + "re f 0 G 1 w " +
           numbers({0.5, 0.5, width - 1, height - 1}) + "re S Q\n";
}

// A circle of radius `r` around (x, y) as a path.
std::string circle(double x, double y, double r) {
    const double k = r * kappa;
    return numbers({x + r, y}) + "m " + numbers({x + r, y + k, x + k, y + r, x, y + r}) + "c " +
           numbers({x - k, y + r, x - r, y + k, x - r, y}) + "c " +
           numbers({x - r, y - k, x - k, y - r, x, y - r}) + "c " +
           numbers({x + k, y - r, x + r, y - k, x + r, y}) + "c ";
}

std::string line(const std::string& font, double size, double x, double y,
                 const std::string& text) {
    return "BT /" + font + " " + number(size) + " Tf 0 g " + numbers({x, y}) + "Td " +
           encoded(text) + " Tj ET\n";
}

} // namespace

double FieldAppearance::textSize() const {
    return std::clamp((std::min(height, 20.0) - 2 * padding) / leading, 4.0, 12.0);
}

std::string FieldAppearance::text(const std::vector<std::string>& lines) const {
    const double size = textSize();
    const bool single = lines.size() <= 1;
    // One line sits in the middle; several start at the top.
    double baseline = single ? (height - size) / 2 + 0.22 * size : height - padding - size;
    std::string content =
        border(width, height) + "/Tx BMC\nq " + numbers({1, 1, width - 2, height - 2}) + "re W n\n";
    for (const auto& text : lines) {
        content += line(font, size, padding, baseline, text);
        baseline -= size * leading;
    }
    return content + "Q\nEMC\n";
}

std::string FieldAppearance::checkBox(bool checked) const {
    auto content = border(width, height);
    if (checked) {
        const double side = std::min(width, height);
        const double x = (width - side) / 2;
        const double y = (height - side) / 2;
        content += "q 0 G " + number(std::max(1.0, side / 10)) + " w 1 J 1 j " +
                   numbers({x + side * 0.2, y + side * 0.5}) + "m " +
                   numbers({x + side * 0.42, y + side * 0.25}) + "l " +
                   numbers({x + side * 0.8, y + side * 0.78}) + "l S Q\n";
    }
    return content;
}

std::string FieldAppearance::radioButton(bool selected, const std::string& caption) const {
    const double r = std::min(height / 2 - 1, 7.0);
    const double x = padding + r;
    const double y = height / 2;
    std::string content =
        "q 1 g " + circle(x, y, r) + "f 0 G 1 w " + circle(x, y, r - 0.5) + "S Q\n";
    if (selected) {
        content += "q 0 g " + circle(x, y, r * 0.5) + "f Q\n";
    }
    const double size = textSize();
    return content + line(font, size, x + r + 2 * padding, y - 0.35 * size, caption);
}

std::string FieldAppearance::list(const std::vector<std::string>& options,
                                  const std::vector<bool>& selected) const {
    const double size = textSize();
    const double step = size * leading;
    std::string content =
        border(width, height) + "/Tx BMC\nq " + numbers({1, 1, width - 2, height - 2}) + "re W n\n";
    double top = height - 1;
    for (std::size_t index = 0; index < options.size(); ++index) {
        if (index < selected.size() && selected[index]) {
            content +=
                "q 0.6 0.75 0.95 rg " + numbers({1, top - step, width - 2, step}) + "re f Q\n";
        }
        content += line(font, size, padding, top - step + 0.25 * size, options[index]);
        top -= step;
    }
    return content + "Q\nEMC\n";
}

} // namespace pelorin::engine
