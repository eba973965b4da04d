#include "core/json/JsonText.h"

#include <charconv>
#include <cmath>

namespace pelorin::json {

namespace {

// Builds the document like nlohmann's own DOM builder, but stops at the first array or object
// nested deeper than the limit and keeps the parser's error sentence instead of throwing.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Value> {
public:
    DepthLimitedBuilder(Value& result, std::size_t maxDepth)
        : json_sax_dom_parser(result, false), maxDepth_(maxDepth) {}

    bool start_object(std::size_t elements) {
        return enter() && json_sax_dom_parser::start_object(elements);
    }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t elements) {
        return enter() && json_sax_dom_parser::start_array(elements);
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        problem_ = error.what();
        return false;
    }

    const std::string& problem() const { return problem_; }

private:
    bool enter() {
        if (++depth_ <= maxDepth_)
            return true;
        problem_ = "the document is nested more than " + std::to_string(maxDepth_) + " levels deep";
        return false;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    std::string problem_;
};

} // namespace

Value parse(std::string_view text, std::size_t maxDepth) {
    // The lexer takes a NUL byte for the end of the input, which would accept whatever follows
    // one. JSON has no place for a raw NUL: outside a string it is no token, inside one it is a
    // control character that must be escaped.
    if (text.find('\0') != std::string_view::npos)
        throw JsonError(std::string(), "the JSON text holds a NUL byte");
    Value result;
    DepthLimitedBuilder builder(result, maxDepth);
    const bool parsed = Value::sax_parse(text.begin(), text.end(), &builder,
                                         nlohmann::detail::input_format_t::json, true);
    if (!parsed) {
        throw JsonError(std::string(), builder.problem().empty() ? "the JSON text is malformed"
                                                                 : builder.problem());
    }
    return result;
}

std::string encode(const OrderedValue& value) {
    return value.dump(-1, ' ', false, OrderedValue::error_handler_t::strict);
}

std::string encodeSorted(const OrderedValue& value) {
    return Value(value).dump(-1, ' ', false, Value::error_handler_t::strict);
}

std::string encodeSortedEscapingSlashes(const OrderedValue& value) {
    std::string compact;
    try {
        compact = encodeSorted(value);
    } catch (const nlohmann::json::type_error&) {
        throw JsonError(std::string(), "a text that is not valid UTF-8 cannot be written");
    }
    // A slash can stand only inside a string and is never part of an escape or of a multi-byte
    // UTF-8 sequence, so escaping every slash byte of the compact text is exact.
    std::string escaped;
    escaped.reserve(compact.size());
    for (const char byte : compact) {
        if (byte == '/')
            escaped += '\\';
        escaped += byte;
    }
    return escaped;
}

std::string encodeSortedPretty(const OrderedValue& value) {
    return Value(value).dump(2, ' ', false, Value::error_handler_t::strict);
}

std::string formatNumber(double value) {
    if (!std::isfinite(value))
        throw JsonError(std::string(), "a number that is not finite cannot be written");
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

} // namespace pelorin::json
