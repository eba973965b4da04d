/*
 * Cuts text elements into JSON batches small enough for the model, and applies the role changes it
 * proposes to a structure plan. Input shortens its text on construction, so batches has only to
 * measure: each element is encoded once on its own and the sizes are added up, instead of encoding
 * a growing batch again and again. applying does not depend on the batching but tests roles
 * against the same list. Both throw on the first bad entry rather than skip it.
 */
#include "core/recognition/LocalSuggestions.h"

#include "core/base/Distinct.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/json/JsonText.h"

#include <algorithm>
#include <utility>

namespace pelorin::LocalSuggestions {

namespace {

constexpr const char* outsideLimits = "A text element is outside the local suggestion limits.";

bool isSuggestionRole(std::string_view role) {
    // Comparing iterators from two calls works because roles() returns the same static vector each
    // time; returning a copy would break this.
    return std::ranges::find(roles(), role) != roles().end();
}

// The text before the cut: the first characters, then no more bytes than the limit.
std::string cutText(std::string_view text) {
    const std::string prefix = Text::graphemePrefix(text, textCharacters);
    if (prefix.size() <= textBytes)
        return prefix;
    // Adds up whole characters so that the byte cut never splits one. With 240 characters of 4
    // bytes each, 960 in all, the loop stops after 150 of them, at 600 bytes. If the first
    // character alone is over the limit, nothing is kept and checkedObjectBytes later refuses the
    // empty text.
    std::size_t kept = 0;
    for (const std::string_view character : Text::graphemes(prefix)) {
        if (kept + character.size() > textBytes)
            break;
        kept += character.size();
    }
    return prefix.substr(0, kept);
}

// The bytes `input` adds to a batch's encoding beside the brackets and the commas between
// elements, or an error when it is outside the limits on its own.
std::size_t checkedObjectBytes(const Input& input) {
    if (!isSuggestionRole(input.role()) || input.text().empty() || input.elementID().empty() ||
        input.elementID().size() > maximumIDBytes)
        throw LocalError(outsideLimits);
    const std::size_t alone = encoded({input}).size();
    if (alone > batchBytes)
        throw LocalError(outsideLimits);
    // Takes off the two brackets of the one-element array: an element that encodes alone to 120
    // bytes counts as 118.
    return alone - 2;
}

} // namespace

const std::vector<std::string>& roles() {
    static const std::vector<std::string> list{"P", "H1", "H2", "H3", "H4", "H5", "H6"};
    return list;
}

Input::Input(std::string elementID, std::string role, std::string_view text)
    : elementID_(std::move(elementID)), role_(std::move(role)), text_(cutText(text)) {}

json::OrderedValue Input::toJson() const {
    return json::ObjectWriter()
        .add("elementID", elementID_)
        .add("role", role_)
        .add("text", text_)
        .take();
}

std::string encoded(const std::vector<Input>& batch) {
    json::OrderedValue list = json::OrderedValue::array();
    for (const Input& input : batch)
        list.push_back(input.toJson());
    try {
        return json::encodeSortedEscapingSlashes(list);
    } catch (const json::JsonError&) {
        throw LocalError(outsideLimits);
    }
}

std::vector<std::vector<Input>> batches(const std::vector<Input>& inputs) {
    if (inputs.size() > maximumElements || !allDistinct(inputs, &Input::elementID))
        throw LocalError("Review up to 500 distinct text elements at a time.");
    std::vector<std::vector<Input>> result;
    std::vector<Input> current;
    // The encoding of `current`: "[", its objects joined by ",", "]".
    std::size_t currentBytes = 2;
    for (const Input& input : inputs) {
        const std::size_t objectBytes = checkedObjectBytes(input);
        // Two objects of 1000 bytes give 2 + 1000 = 1002, then 1002 + 1 + 1000 = 2003. A third
        // would make 3004, over 2400, so it opens a new batch that starts again at 1002.
        const std::size_t candidateBytes = currentBytes + (current.empty() ? 0 : 1) + objectBytes;
        if (current.size() + 1 > batchElements || candidateBytes > batchBytes) {
            // The current batch cannot be empty here, because checkedObjectBytes has shown that a
            // single element fits, so no empty batch is stored.
            result.push_back(std::move(current));
            current = {input};
            currentBytes = 2 + objectBytes;
        } else {
            current.push_back(input);
            currentBytes = candidateBytes;
        }
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

std::vector<StructureItem> applying(const std::vector<LocalRoleSuggestion>& suggestions,
                                    std::vector<StructureItem> plan,
                                    const std::set<std::string, std::less<>>& allowedIDs) {
    if (suggestions.size() > maximumElements ||
        !allDistinct(suggestions, &LocalRoleSuggestion::elementID))
        throw LocalError(
            "The model returned duplicate or too many suggestions. Nothing was changed.");
    for (const LocalRoleSuggestion& suggestion : suggestions) {
        // The ids are distinct by now, so no two suggestions compete for one element and their
        // order does not affect the result.
        const auto element = std::ranges::find(plan, suggestion.elementID, &StructureItem::id);
        // Every character takes at least one byte, so only a longer reason needs counting.
        const bool reasonTooLong = suggestion.reason.size() > reasonCharacters &&
                                   Text::graphemeCount(suggestion.reason) > reasonCharacters;
        // The test for a missing element must come before element->role is read, since the end
        // iterator may not be dereferenced.
        if (!allowedIDs.contains(suggestion.elementID) || element == plan.end() ||
            !isSuggestionRole(element->role) || !isSuggestionRole(suggestion.role) || reasonTooLong)
            throw LocalError("The model returned an unsupported suggestion. Nothing was changed.");
        // The plan was passed by value, so changes already made are discarded with it when a later
        // suggestion throws.
        element->role = suggestion.role;
    }
    return plan;
}

} // namespace pelorin::LocalSuggestions
