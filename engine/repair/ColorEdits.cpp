#include "engine/repair/ColorEdits.h"

#include "core/base/LocalError.h"
#include "core/pdf/ContentTokenizer.h"

#include <qpdf/QPDF.hh>

#include <array>
#include <charconv>
#include <map>
#include <optional>

namespace pelorin::engine {

namespace {

const std::string unknownColor =
    "The draft changes a colour instruction that this PDF does not have.";
const std::string unsafeColor = "The draft changes a colour that is not set in a grey, RGB or CMYK "
                                "colour space and cannot be rewritten safely.";

struct Instruction {
    QPDFObjGen stream;
    std::size_t index = 0;
};

template <class Number> std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "color <obj>.<gen>:<index>"
Instruction instructionOf(std::string_view id) {
    constexpr std::string_view prefix = "color ";
    const auto dot = id.find('.');
    const auto colon = id.find(':');
    if (!id.starts_with(prefix) || dot == std::string_view::npos || colon < dot ||
        colon == std::string_view::npos) {
        throw LocalError(unknownColor);
    }
    const auto object = number<int>(id.substr(prefix.size(), dot - prefix.size()));
    const auto generation = number<int>(id.substr(dot + 1, colon - dot - 1));
    const auto index = number<std::size_t>(id.substr(colon + 1));
    if (!object || !generation || !index) {
        throw LocalError(unknownColor);
    }
    return {QPDFObjGen(*object, *generation), *index};
}

// "#RRGGBB" as the three components between 0 and 1, written with three decimals.
std::string componentsOf(const std::string& color) {
    if (color.size() != 7 || color[0] != '#') {
        throw LocalError(unknownColor);
    }
    std::string written;
    for (std::size_t at = 1; at < 7; at += 2) {
        const auto channel = std::string_view(color).substr(at, 2);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(channel.data(), channel.data() + 2, value, 16);
        if (error != std::errc() || end != channel.data() + 2) {
            throw LocalError(unknownColor);
        }
        std::array<char, 16> digits{};
        const auto [last, ignored] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                                   value / 255.0, std::chars_format::fixed, 3);
        written.append(digits.data(), last);
        written += ' ';
    }
    return written;
}

std::string replacementFor(const std::string& op, const std::string& components) {
    if (op == "g" || op == "rg" || op == "k") {
        return components + "rg";
    }
    if (op == "G" || op == "RG" || op == "K") {
        return components + "RG";
    }
    throw LocalError(unsafeColor);
}

// Rewrites the listed operators of one stream (index -> new colour).
void rewrite(QPDF& document, QPDFObjGen stream, const std::map<std::size_t, std::string>& colors) {
    auto holder = document.getObject(stream);
    const bool page = holder.isPageObject();
    if (!page && !holder.isFormXObject()) {
        throw LocalError(unknownColor);
    }
    const auto content =
        page ? ContentTokenizer::pageContent(holder) : ContentTokenizer::formContent(holder);
    std::string rewritten;
    std::size_t copied = 0;
    std::size_t found = 0;
    ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
        const auto color = colors.find(op.index);
        if (color == colors.end()) {
            return;
        }
        rewritten.append(content, copied, op.start - copied);
        rewritten += replacementFor(op.name, componentsOf(color->second));
        copied = op.end;
        ++found;
    });
    if (found != colors.size()) {
        throw LocalError(unknownColor);
    }
    rewritten.append(content, copied);
    if (page) {
        holder.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, rewritten));
    } else {
        holder.replaceStreamData(rewritten, QPDFObjectHandle::newNull(),
                                 QPDFObjectHandle::newNull());
    }
}

} // namespace

void ColorEdits::apply(QPDF& document, const std::vector<ColorEdit>& edits) {
    std::map<QPDFObjGen, std::map<std::size_t, std::string>> byStream;
    for (const auto& edit : edits) {
        const auto instruction = instructionOf(edit.id);
        byStream[instruction.stream][instruction.index] = edit.color;
    }
    for (const auto& [stream, colors] : byStream) {
        rewrite(document, stream, colors);
    }
}

} // namespace pelorin::engine
