#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/EngineResponse.h"
#include "engine/EngineOperations.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelorin::test {

// A private job folder for one test, and the engine's answer to a request in it, decoded as the
// application decodes the reply.
class OperationJob : public ::testing::Test {
protected:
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

    const TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

} // namespace pelorin::test
