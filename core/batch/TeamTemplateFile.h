#pragma once

#include "core/base/Bytes.h"
#include "core/model/LocalRepairRule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The team template file: up to 50 saved repair rules as one small, strictly checked JSON file
// that colleagues pass between computers. Turns rules into file bytes and back, and works out
// what importing a file would do to the saved rules. No file input or output, no state; every
// failure is a LocalError with one sentence and changes nothing.
struct TeamTemplateFile {
    static constexpr std::string_view format = "io.pelorin.Pelorin.team-templates";
    static constexpr std::int64_t version = 1;
    static constexpr std::size_t maximumBytes = 262'144;
    static constexpr std::size_t maximumTemplates = 50;

    // What importing parsed rules into the saved ones would do.
    struct ImportPlan {
        // The rules to save, in file order, each under its final name.
        std::vector<LocalRepairRule> added;
        // For each added rule that took a new name, its name in the file, in file order.
        std::vector<std::string> renamed;
        // Parsed rules identical to a saved rule (all fields but the identity); not added.
        std::int64_t alreadySaved = 0;

        friend bool operator==(const ImportPlan&, const ImportPlan&) = default;
    };

    // The file of `rules`, in the order given: pretty-printed UTF-8 JSON with the keys of every
    // object sorted and slashes unescaped. Names are trimmed. Fails when there is no rule, more
    // than 50, or when the bytes would not parse again (with the parse sentence).
    static Bytes exportRules(const std::vector<LocalRepairRule>& rules);

    // The rules of a file, in file order, each with a new identity. Checks size, shape, every
    // key set and every value, and fails at the first check that fails.
    static std::vector<LocalRepairRule> parse(ByteView bytes);

    // Which parsed rules an import would add and under which names: a name already taken
    // (letter case ignored) takes " (imported)", " (imported 2)", ... after its first 106
    // characters. Fails when the saved and added rules together would be more than 50.
    static ImportPlan plan(const std::vector<LocalRepairRule>& importing,
                           const std::vector<LocalRepairRule>& saved);
};

} // namespace pelorin
