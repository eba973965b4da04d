#pragma once

#include "core/base/LocalError.h"
#include "core/base/Uuid.h"
#include "core/json/JsonText.h"
#include "core/storage/RepairRuleFile.h"

#include <concepts>
#include <vector>

namespace pelorin {

// A saved repair rule as the library keeps it: a JSON record with an identity, by which alone
// rules are compared.
template <class Rule>
concept LibraryRule = json::JsonRecord<Rule> && requires(const Rule& rule) {
    { rule.id } -> std::convertible_to<Uuid>;
};

// The library of reusable repair rules: at most 50 rules, in library order, as a JSON array in
// the encrypted rule file.
template <LibraryRule Rule> class RepairRuleLibrary {
public:
    static constexpr std::size_t limit = 50;

    explicit RepairRuleLibrary(RepairRuleFile file) : file_(std::move(file)) {}

    // The rules in file order; none without a rule file. Fails with LocalError "This rules
    // library exceeds the supported limit." above 50 rules, and as the rule file does.
    std::vector<Rule> rules() const {
        const std::optional<Bytes> plain = file_.read();
        if (!plain)
            return {};
        auto rules = json::decode<std::vector<Rule>>(json::parse(textView(*plain)));
        if (rules.size() > limit)
            throw LocalError("This rules library exceeds the supported limit.");
        return rules;
    }

    // Saves the rule at the end, in place of any rule with its identity.
    void save(const Rule& rule) const {
        std::vector<Rule> kept = rules();
        std::erase_if(kept, [&](const Rule& other) { return other.id == rule.id; });
        kept.push_back(rule);
        write(kept);
    }

    // Adds the rules at the end as they are (identities are not merged); all or none.
    void add(const std::vector<Rule>& added) const {
        std::vector<Rule> kept = rules();
        kept.insert(kept.end(), added.begin(), added.end());
        write(kept);
    }

    // Removes every rule with the identity and writes the library again, changed or not.
    void remove(const Uuid& id) const {
        std::vector<Rule> kept = rules();
        std::erase_if(kept, [&](const Rule& rule) { return rule.id == id; });
        write(kept);
    }

private:
    void write(const std::vector<Rule>& rules) const {
        if (rules.size() > limit) {
            throw LocalError("Up to 50 reusable templates can be saved on this computer.");
        }
        file_.write(byteView(json::encode(json::write(rules))));
    }

    RepairRuleFile file_;
};

} // namespace pelorin
