/*
 * Builds small inspections, issues and projects for the colour workspace tests and runs a
 * workspace model over a fake host. A test fills host.open, sets an outcome if it needs one, calls
 * start(), acts on the model and then calls settle(). The check waits in the manual executor until
 * settle() runs it and delivers its result through the event loop. What the measurer was given is
 * recorded on the way, so a test can look at the input as well as at the result.
 */
#pragma once

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "tests/colour_workspace/FakeColorHost.h"
#include "tests/model_document/ModelDoubles.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {

// The defaults describe a text fill on page 1, so a test names only what matters to it. An
// instruction that draws a shape has to clear drawsText itself.
inline PDFColorInstruction instruction(std::string id, std::string color,
                                       std::vector<std::int64_t> pages = {1},
                                       std::string usage = "Fill") {
    // The values are given by position, so a field added or moved in the structure changes what
    // each of them means.
    return {std::move(id), std::move(pages), std::move(usage), "DeviceRGB", std::move(color),
            true,          std::nullopt};
}

inline ColorEdit edit(std::string id, std::string color) {
    return {std::move(id), std::move(color)};
}

// The ratio of 2.5 against a needed 4.5 is fixed and not computed from the colour passed in. Tests
// that care about real ratios have to measure.
inline ContrastIssue textIssue(std::string id, std::int64_t page, std::string foreground,
                               std::string text = "Grey body text") {
    return {std::move(id), page, std::move(text), std::move(foreground), "#FFFFFF", 2.5,
            4.5,           false};
}

// An empty colorIDs list makes a graphic that names no instruction. The ratio stays 1.84 on white
// whatever the foreground.
inline GraphicIssue graphicIssue(std::int64_t page, std::string foreground,
                                 std::vector<std::string> colorIDs = {},
                                 std::string kind = "graphic") {
    GraphicIssue issue;
    issue.page = page;
    issue.kind = std::move(kind);
    issue.foreground = std::move(foreground);
    issue.adjacent = "#FFFFFF";
    issue.ratio = 1.84;
    issue.colorIDs = std::move(colorIDs);
    issue.boxes = {{10, 10, 20, 20}};
    return issue;
}

// By default the graphics are an empty list, which differs from passing nullopt, where the
// inspection holds no list at all. The default bytes are no PDF, so a test that measures for real
// must pass its own.
inline LocalProject
projectWith(std::vector<PDFColorInstruction> colors,
            std::optional<std::vector<GraphicFact>> graphics = std::vector<GraphicFact>{},
            Bytes original = Bytes{'o', 'r', 'i', 'g'}) {
    PDFInspection inspection;
    // A filler with the 64 characters of a SHA-256 in hex; it is not computed from the bytes.
    inspection.sha256 = std::string(64, 'a');
    // Three pages are claimed whatever the bytes hold, which lets instructions and issues sit on
    // pages 1 to 3.
    inspection.pageCount = 3;
    inspection.colors = std::move(colors);
    inspection.graphics = std::move(graphics);
    return LocalProject::make("Report.pdf", SharedBytes(std::move(original)),
                              std::move(inspection));
}

// Delivers the results that finished work queued for the GUI thread.
inline void deliverEvents() {
    // Handling one event may post another, so a single pass could leave a result undelivered.
    // Three rounds allow for short chains.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// A colour workspace over a fake host, whose checks run on a manual executor through a measurer
// that records what it was given and answers with `outcome`.
class WorkspaceTest : public ::testing::Test {
protected:
    struct Measured {
        SharedBytes pdf;
        std::vector<GraphicFact> facts;
        std::map<std::string, std::string> drawn;
    };

    // The host and the executor are declared before the workspace and so outlive it, which the
    // model needs because it is built on both.
    FakeColorHost host;
    ManualExecutor executor;
    std::vector<Measured> measured;
    // Called when a measurement runs and not when the workspace starts, so a test may change the
    // answer between two checks. Left alone, it answers with empty results.
    std::function<ContrastResults()> outcome = [] { return ContrastResults{}; };
    // The cancel question of the latest measurement, kept so that a test can ask it after the
    // measurement has returned.
    std::function<bool()> lastCancelled;
    std::unique_ptr<ColorWorkspaceModel> workspace;
    int closes = 0;

    void start() {
        workspace = std::make_unique<ColorWorkspaceModel>(
            host, executor,
            [this](const SharedBytes& pdf, const std::vector<GraphicFact>& facts,
                   const std::map<std::string, std::string>& drawn,
                   const std::function<bool()>& isCancelled) {
                // Recorded before the outcome is asked for, so the arguments are kept even when
                // the outcome throws.
                measured.push_back({pdf, facts, drawn});
                lastCancelled = isCancelled;
                return outcome();
            });
        QObject::connect(workspace.get(), &ColorWorkspaceModel::closeRequested,
                         [this] { ++closes; });
    }

    static void deliver() { deliverEvents(); }
    // Runs the queued jobs one at a time, with events delivered before the first and after each.
    // Work that a delivered result queues is therefore run too.
    void settle() {
        deliver();
        while (executor.runNext())
            deliver();
    }
};

} // namespace pelorin::test
