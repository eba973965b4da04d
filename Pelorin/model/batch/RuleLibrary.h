#pragma once

#include "core/base/Uuid.h"
#include "core/model/LocalRepairRule.h"

#include <vector>

namespace pelorin {

// The encrypted library of saved repair rules as the batch sheet reaches it. Calls block (the
// sheet runs them off the GUI thread); each change is one read-modify-write of the library, so
// two changes asked one after the other keep each other's effect. Failures carry one user-facing
// sentence.
class RuleLibrary {
public:
    virtual ~RuleLibrary() = default;
    // The saved rules, in library order.
    virtual std::vector<LocalRepairRule> rules() = 0;
    // Replaces the saved rule with the same identity, or adds it, at the end of the library.
    virtual void saveRule(const LocalRepairRule& rule) = 0;
    // Appends the rules, in order.
    virtual void addRules(const std::vector<LocalRepairRule>& rules) = 0;
    // Drops every saved rule with this identity.
    virtual void removeRule(const Uuid& id) = 0;
};

} // namespace pelorin
