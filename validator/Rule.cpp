/*
 * Fills the numbered places of an error message in one pass from left to right, so a "%2" inside
 * an argument is copied, not replaced.
 */
#include "validator/Rule.h"

namespace pelorin::validator {

std::string formattedMessage(std::string_view message, const MessageArguments& arguments) {
    std::string text;
    text.reserve(message.size());
    for (std::size_t at = 0; at < message.size(); ++at) {
        char next = at + 1 < message.size() ? message[at + 1] : '\0';
        // Only one digit is read: "%10" gives the first argument followed by "0".
        if (message[at] == '%' && next >= '1' && next <= '9') {
            auto index = static_cast<std::size_t>(next - '1');
            text += index < arguments.size() ? arguments[index] : message.substr(at, 2);
            ++at;
        } else {
            text += message[at];
        }
    }
    return text;
}

} // namespace pelorin::validator
