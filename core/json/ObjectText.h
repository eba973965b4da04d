#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::json {

// Writes one JSON object straight into text: exactly the bytes that encode(ObjectWriter()...take())
// gives for the same members added in the same order, without building the value first. A long
// document's inspection holds hundreds of thousands of small records, and building each as a
// tree of values only to turn it into text costs more than writing the text. Keys must be
// distinct. Throws what writing the value would throw: JsonError for a number that is not
// finite, nlohmann's type_error for text that is not UTF-8.
class ObjectText {
public:
    // Starts the object at the end of `text`; the destructor does not close it, `close` does.
    explicit ObjectText(std::string& text);

    ObjectText& add(std::string_view key, std::string_view value);
    ObjectText& add(std::string_view key, const std::string& value) {
        return add(key, std::string_view(value));
    }
    ObjectText& add(std::string_view key, std::int64_t value);
    ObjectText& add(std::string_view key, double value);
    ObjectText& add(std::string_view key, bool value);
    template <class T> ObjectText& add(std::string_view key, const std::vector<T>& values) {
        member(key) += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) {
                text_ += ',';
            }
            append(values[i]);
        }
        text_ += ']';
        return *this;
    }
    template <class T> ObjectText& add(std::string_view key, const std::optional<T>& value) {
        return value ? add(key, *value) : *this;
    }

    void close() { text_ += '}'; }

    // The text of one value, as encode(write(value)) gives it, appended to `text`.
    static void appendText(std::string& text, std::string_view value);
    static void appendNumber(std::string& text, std::int64_t value);
    static void appendNumber(std::string& text, double value);

private:
    std::string& member(std::string_view key);
    void append(std::string_view value) { appendText(text_, value); }
    void append(std::int64_t value) { appendNumber(text_, value); }
    void append(double value) { appendNumber(text_, value); }

    std::string& text_;
    bool first_ = true;
};

} // namespace pelorin::json
