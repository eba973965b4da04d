#pragma once

#include "core/json/Json.h"
#include "core/model/StructureItem.h"
#include "core/recognition/LocalRoleSuggestion.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The model-independent core of local role suggestions: the elements shown to the local language
// model, their cutting into batches that fit its context, and the all-or-nothing check of the
// role changes it proposes. Suggestions only move an element between paragraph and heading roles.
// Pure functions of their arguments, safe on any thread; every failure is a LocalError.
namespace LocalSuggestions {

// The closed role set of the feature, in order: "P", "H1" to "H6".
const std::vector<std::string>& roles();

// The most elements a run may review, and the most suggestions a set may hold.
constexpr std::size_t maximumElements = 500;
// A batch holds at most this many elements and encodes to at most this many bytes.
constexpr std::size_t batchElements = 8;
constexpr std::size_t batchBytes = 2400;
// An element id takes at most this many UTF-8 bytes.
constexpr std::size_t maximumIDBytes = 200;
// An element's text is cut to this many user-perceived characters, then to this many bytes.
constexpr std::size_t textCharacters = 240;
constexpr std::size_t textBytes = 600;
// A suggestion's reason takes at most this many user-perceived characters.
constexpr std::size_t reasonCharacters = 600;

// One text element as the model is shown it.
class Input {
public:
    // Stores the id and role unchanged; keeps the first `textCharacters` characters of `text`
    // (untrimmed), then drops whole characters from the end while it is over `textBytes` bytes.
    Input(std::string elementID, std::string role, std::string_view text);

    const std::string& elementID() const { return elementID_; }
    const std::string& role() const { return role_; }
    const std::string& text() const { return text_; }

    // An object with the text keys "elementID", "role" and "text".
    json::OrderedValue toJson() const;

    bool operator==(const Input&) const = default;

private:
    std::string elementID_;
    std::string role_;
    std::string text_;
};

// The text the model receives for `batch`: a JSON array of its elements with sorted keys, no white
// space and slashes escaped. The byte budgets are counted on exactly this text. Throws LocalError
// "A text element is outside the local suggestion limits." when a text is not valid UTF-8.
std::string encoded(const std::vector<Input>& batch);

// `inputs`, in reading order, cut greedily into batches of 1 to `batchElements` elements that
// each encode to at most `batchBytes` bytes; order is kept across and within batches. Throws
// "Review up to 500 distinct text elements at a time." for more than `maximumElements` inputs or
// a repeated id, and "A text element is outside the local suggestion limits." for the first input
// whose role is outside `roles()`, whose text is empty, whose id is empty or over
// `maximumIDBytes` bytes, or which alone encodes to more than `batchBytes` bytes.
std::vector<std::vector<Input>> batches(const std::vector<Input>& inputs);

// A copy of `plan` in which each suggested element (the first element with its id) takes the
// suggested role, nothing else changed. All or nothing: throws "The model returned duplicate or
// too many suggestions. Nothing was changed." for more than `maximumElements` suggestions or a
// repeated id, and "The model returned an unsupported suggestion. Nothing was changed." for a
// suggestion whose id is not allowed or not in the plan, whose element's role or proposed role
// is outside `roles()`, or whose reason is over `reasonCharacters` characters.
std::vector<StructureItem> applying(const std::vector<LocalRoleSuggestion>& suggestions,
                                    std::vector<StructureItem> plan,
                                    const std::set<std::string, std::less<>>& allowedIDs);

} // namespace LocalSuggestions

} // namespace pelorin
