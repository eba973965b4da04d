#pragma once

#include "Pelorin/model/tools/NavigationModel.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/navigation/FakeNavigationHost.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace pelorin::test {

// A navigation editor over a fake host holding `navigationProject()`, whose heading proposals
// run on a manual executor through a reader that records the drafts it was given.
class NavigationTest : public ::testing::Test {
protected:
    FakeNavigationHost host;
    ManualExecutor executor;
    std::vector<PDFEdits> read;
    HeadingOutlineProposal answer{{{"h1", 1, "Findings", 4}}, 0, 1};
    NavigationModel model{host, executor,
                          [this](const PDFInspection&, const PDFEdits& edits, const SharedBytes&) {
                              read.push_back(edits);
                              return answer;
                          }};
    int closes = 0;

    void SetUp() override {
        host.open = navigationProject();
        QObject::connect(&model, &NavigationModel::closeRequested, [this] { ++closes; });
    }

    void settle() {
        QCoreApplication::processEvents();
        while (executor.runNext())
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
    }

    static std::vector<std::string> ids(const std::vector<OutlineEntry>& entries) {
        std::vector<std::string> result;
        for (const OutlineEntry& entry : entries)
            result.push_back(entry.id);
        return result;
    }
};

} // namespace pelorin::test
