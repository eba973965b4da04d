#include "core/json/ObjectText.h"

#include "core/json/JsonText.h"

#include <charconv>

namespace pelorin::json {

namespace {

// Text that the encoding writes as it is: printable ASCII without a quote or a backslash. Any
// other byte may need an escape or UTF-8 checking, which the encoding itself then does.
bool plain(std::string_view value) {
    for (const char byte : value) {
        if (byte < 0x20 || byte > 0x7e || byte == '"' || byte == '\\') {
            return false;
        }
    }
    return true;
}

} // namespace

ObjectText::ObjectText(std::string& text) : text_(text) {
    text_ += '{';
}

std::string& ObjectText::member(std::string_view key) {
    if (!first_) {
        text_ += ',';
    }
    first_ = false;
    appendText(text_, key);
    text_ += ':';
    return text_;
}

ObjectText& ObjectText::add(std::string_view key, std::string_view value) {
    appendText(member(key), value);
    return *this;
}

ObjectText& ObjectText::add(std::string_view key, std::int64_t value) {
    appendNumber(member(key), value);
    return *this;
}

ObjectText& ObjectText::add(std::string_view key, double value) {
    appendNumber(member(key), value);
    return *this;
}

ObjectText& ObjectText::add(std::string_view key, bool value) {
    member(key) += value ? "true" : "false";
    return *this;
}

void ObjectText::appendText(std::string& text, std::string_view value) {
    if (!plain(value)) {
        text += encode(OrderedValue(std::string(value)));
        return;
    }
    text += '"';
    text += value;
    text += '"';
}

void ObjectText::appendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void ObjectText::appendNumber(std::string& text, double value) {
    // Codec<double> decides between a whole number and a fraction (and refuses what is not
    // finite); a fraction gets the encoding's own shortest form.
    const auto written = Codec<double>::write(value);
    if (written.is_number_integer()) {
        appendNumber(text, written.get<std::int64_t>());
        return;
    }
    char digits[64];
    text.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, value));
}

} // namespace pelorin::json
