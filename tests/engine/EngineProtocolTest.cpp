#include "tests/engine/EngineProcess.h"

#include "core/json/JsonText.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

class EngineProtocol : public ::testing::Test {
protected:
    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

TEST_F(EngineProtocol, RefusesBadRequestsWithASentenceAndExitZero) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty input", ""},
        {"invalid JSON", "{\"operation\":"},
        {"not an object", "[\"inspect\"]"},
        {"no operation", "{}"},
        {"operation not text", "{\"operation\":5}"},
        {"unknown operation", "{\"operation\":\"format_disk\"}"},
        {"deep nesting", std::string(100000, '[')},
    };
    for (const auto& [name, input] : cases) {
        const auto result = test::runEngine(input, folder);
        EXPECT_EQ(result.exitStatus, 0) << name;
        const auto reply = json::parse(result.output);
        EXPECT_EQ(reply.at("ok"), false) << name;
        const auto sentence = reply.at("error").get<std::string>();
        EXPECT_FALSE(sentence.empty()) << name;
        EXPECT_EQ(sentence.back(), '.') << name;
        EXPECT_EQ(sentence.find('/'), std::string::npos) << name << ": " << sentence;
        EXPECT_FALSE(reply.contains("result")) << name;
    }
}

} // namespace
} // namespace pelorin
