#pragma once

// A small untagged document for the local review assistant: a document root and `count` text
// elements "e1", "e2", ... each holding the content item "c1", "c2", ... on the page given for it,
// with the workspace's labels in a map, a scripted language model and work that runs when told.

#include "Pelorin/model/drafting/RoleSuggestionsController.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/structure/PlanTesting.h"
#include "tests/support/ScriptedLanguageModel.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {

inline json::Value roleProposal(const std::string& id, const std::string& role) {
    return {{"elementID", id}, {"role", role}, {"reason", "Looks like " + role + "."}};
}

inline json::Value roleAnswer(std::vector<json::Value> proposals) {
    json::Value list = json::Value::array();
    for (json::Value& proposal : proposals)
        list.push_back(std::move(proposal));
    return {{"suggestions", std::move(list)}};
}

struct RoleRig {
    ScriptedLanguageModel model;
    ManualExecutor executor;
    Plan plan{element("Doc", "Document")};
    PDFInspection inspection = untagged({});
    std::map<std::string, std::string> labels;
    bool editing = true;
    std::optional<std::string> refusal;
    std::vector<Plan> applied;

    // Adds "e<n>" with `role` and label "Text <n>" over "c<n>" on `page`.
    void add(int count, const std::string& role = "P", std::int64_t page = 1) {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(plan.size());
            plan.push_back(element("e" + n, role, "Doc", {"c" + n}));
            PDFContentItem item = contentItem("c" + n);
            item.page = page;
            item.text = "Text " + n;
            inspection.content->push_back(item);
            labels["e" + n] = "Text " + n;
        }
        inspection.pageCount = std::max<std::int64_t>(inspection.pageCount, page);
    }

    std::unique_ptr<RoleSuggestionsController> make() {
        auto controller = std::make_unique<RoleSuggestionsController>(
            plan, inspection, PDFEdits{},
            [this](const StructureItem& item) {
                const auto found = labels.find(item.id);
                return found == labels.end() ? std::string() : found->second;
            },
            [this] { return editing; },
            [this](std::vector<StructureItem> next) {
                if (refusal)
                    throw LocalError(*refusal);
                applied.push_back(std::move(next));
            },
            model, executor);
        drain();
        return controller;
    }

    // Runs every waiting piece of work and delivers its outcome, until nothing is left.
    void drain() {
        do {
            while (executor.runNext()) {
            }
            QCoreApplication::processEvents();
        } while (executor.pending() > 0);
    }
    // Runs one request and delivers its outcome.
    void step() {
        executor.runNext();
        QCoreApplication::processEvents();
    }
};

} // namespace pelorin::test
