#pragma once

// The agent controller over a document model of doubles, with folders the tests fill and grant.

#include "tests/agent_controller/AgentFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pelorin::test {

class AgentToolsFixture : public AgentFixture {
protected:
    TemporaryFolder root;

    // Creates and grants the input (false) or output (true) folder `name` under `root`.
    std::filesystem::path grant(bool output, const std::string& name) {
        std::filesystem::create_directories(root / name);
        agents.chooseFolder(output);
        EXPECT_TRUE(doubles.panels.chosen) << "no panel was shown";
        doubles.panels.answer(root / name);
        return root / name;
    }

    // `arguments` with the open project's identifier and revision ("none" and 0 without one).
    json::Value revision(json::Value arguments = json::Value::object()) {
        const auto& project = model.project();
        arguments["project_id"] = project ? project->id.text() : "none";
        arguments["expected_revision"] = project ? project->revision : 0;
        return arguments;
    }

    // The reply to a tool whose answer may come in a later turn, after work off the GUI thread.
    json::Value callLater(const std::string& tool, json::Value arguments) {
        std::optional<std::string> reply;
        agents.receive(envelope(tool, std::move(arguments)).dump(),
                       [&reply](std::string text) { reply = std::move(text); });
        while (!reply && doubles.worker.runNext())
            settle();
        settle();
        EXPECT_TRUE(reply) << "no reply";
        return json::parse(reply.value_or("{}"));
    }

    // Runs a job to its end, and everything it starts, and gives its record.
    json::Value finishJob(const json::Value& started) {
        EXPECT_EQ(started.value("status", ""), "running") << started.dump();
        do {
            runTurns();
        } while (doubles.worker.runNext());
        runTurns();
        return poll(started.value("job_id", ""));
    }
};

} // namespace pelorin::test
