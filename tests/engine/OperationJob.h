#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/EngineResponse.h"
#include "engine/EngineOperations.h"
#include "support/PdfFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace pelorin::test {

// A private job folder for one test, and the engine's answer to a request in it, decoded as the
// application decodes the reply.
class OperationJob : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("pelorin-operation-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const Bytes& bytes, const std::string& name = "source.pdf") {
        PdfFixture::write(bytes, folder / name);
    }

    template <class Result> EngineResponse<Result> reply(const std::string& request) {
        const auto output = engine::answer(request, engine::operations(), folder);
        return EngineResponse<Result>::decode(byteView(output));
    }

    // The result of a reply that must succeed.
    template <class Result> Result result(const std::string& request) {
        auto answered = reply<Result>(request);
        EXPECT_TRUE(answered.ok) << answered.error.value_or("");
        return std::move(answered).take();
    }

    std::filesystem::path folder;
};

} // namespace pelorin::test
