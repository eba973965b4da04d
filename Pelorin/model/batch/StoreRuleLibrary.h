#pragma once

#include "Pelorin/model/batch/RuleLibrary.h"
#include "core/storage/ProjectStore.h"

namespace pelorin {

// The rule library of the application: the one kept by ProjectStore beside the projects, whose
// calls run in order on the store's worker; each call here waits for its turn there.
class StoreRuleLibrary final : public RuleLibrary {
public:
    explicit StoreRuleLibrary(ProjectStore& store) : store_(store) {}

    std::vector<LocalRepairRule> rules() override { return store_.rules().get(); }
    void saveRule(const LocalRepairRule& rule) override { store_.saveRule(rule).get(); }
    void addRules(const std::vector<LocalRepairRule>& rules) override {
        store_.addRules(rules).get();
    }
    void removeRule(const Uuid& id) override { store_.removeRule(id).get(); }

private:
    ProjectStore& store_;
};

} // namespace pelorin
