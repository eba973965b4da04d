#pragma once

// An image review over doubles: the engine answers with `found` or `locateFailure`, the analysis
// with `analysed` or `analysisFailure`, the model from a script; detached work waits on a manual
// executor until the test runs it. The plan has a Figure, a paragraph and a Formula; region
// "r1" is the Figure's image, "r2" the paragraph's and "r3" belongs to no element.

#include "Pelorin/model/drafting/ImageReviewController.h"
#include "core/base/LocalError.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/support/ScriptedLanguageModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

inline ImageRegion reviewRegion(std::string id, std::optional<std::string> node,
                                std::string nearby = {}) {
    ImageRegion region;
    region.id = std::move(id);
    region.page = 1;
    region.bounds = {10, 10, 110, 60};
    region.pageSize = {595, 842};
    region.nodeID = std::move(node);
    region.nearbyText = std::move(nearby);
    return region;
}

inline ImageAnalysis textAnalysis(std::string regionID, std::string text) {
    ImageAnalysis analysis;
    analysis.regionID = std::move(regionID);
    if (!text.empty())
        analysis.lines.push_back({std::move(text), 0.9F});
    return analysis;
}

class ReviewFixture : public ::testing::Test {
protected:
    ReviewFixture() {
        plan = {StructureItem::make("doc", "Document", std::nullopt, {}),
                StructureItem::make("f1", "Figure", "doc", {}),
                StructureItem::make("p1", "P", "doc", {}),
                StructureItem::make("m1", "Formula", "doc", {})};
        found.regions = {reviewRegion("r1", "f1", "Sales by year"), reviewRegion("r2", "p1"),
                         reviewRegion("r3", std::nullopt)};
        analysed = {textAnalysis("r1", "Revenue 2024"), textAnalysis("r2", ""),
                    textAnalysis("r3", "Exit only")};
    }

    void make() {
        review = std::make_unique<ImageReviewController>(
            SharedBytes(Bytes{'%', 'P', 'D', 'F'}), plan,
            [](const StructureItem& item) { return "label of " + item.id; },
            [this] { return editable; },
            [this](const std::string& id, const std::string& text) {
                if (acceptFailure)
                    throw LocalError(*acceptFailure);
                acceptedCalls.emplace_back(id, text);
            },
            ImageReviewServices{[this](ByteView, CancellationFlag& flag) {
                                    ++locates;
                                    flag.check();
                                    if (locateFailure)
                                        throw LocalError(*locateFailure);
                                    return found;
                                },
                                [this](ByteView, const std::vector<ImageRegion>&, bool classify,
                                       const std::function<void()>& check) {
                                    classified = classify;
                                    check();
                                    if (analysisFailure)
                                        throw LocalError(*analysisFailure);
                                    return analysed;
                                },
                                &model, executor});
    }

    // Opens the review and lets it load its regions.
    void opened() {
        make();
        review->open();
        settle();
    }

    static void deliver() {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
    void settle() {
        deliver();
        while (executor.runNext())
            deliver();
    }
    const ImageRegion& region(std::size_t index) const {
        return review->regions()->regions.at(index);
    }

    std::vector<StructureItem> plan;
    ReviewRegions found;
    std::vector<ImageAnalysis> analysed;
    std::optional<std::string> locateFailure;
    std::optional<std::string> analysisFailure;
    std::optional<std::string> acceptFailure;
    bool editable = true;
    bool classified = false;
    int locates = 0;
    std::vector<std::pair<std::string, std::string>> acceptedCalls;
    ScriptedLanguageModel model;
    ManualExecutor executor;
    std::unique_ptr<ImageReviewController> review;
};

} // namespace pelorin::test
