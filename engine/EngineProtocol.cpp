#include "engine/EngineProtocol.h"

#include "core/base/LateRelease.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"
#include "engine/ReplyText.h"
#include "engine/inspect/InspectionWorkers.h"

#include <iostream>

namespace pelorin::engine {

namespace {

const std::string outOfMemory = "The PDF engine ran out of memory. Your document is intact.";

std::string failure(const std::string& sentence) {
    return json::encode(json::ObjectWriter().add("ok", false).add("error", sentence).take());
}

std::vector<std::string> failed(const std::string& sentence) {
    return {failure(sentence)};
}

std::vector<std::string> success(OperationResult result) {
    auto* value = std::get_if<json::OrderedValue>(&result);
    auto reply =
        json::ObjectWriter()
            .add("ok", true)
            .addValue("result", value != nullptr ? std::move(*value) : json::OrderedValue())
            .take();
    WrittenMembers written;
    if (auto* text = std::get_if<WrittenResult>(&result)) {
        written.emplace("result", std::move(text->pieces));
    }
    auto pieces = encodeReplyPieces(reply, InspectionWorkers::forReply(), std::move(written));
    LateRelease::release(std::move(reply));
    return pieces;
}

} // namespace

std::vector<std::string> answerPieces(std::string_view request, const Operations& operations,
                                      const std::filesystem::path& folder) {
    try {
        if (request.size() > maximumRequestBytes) {
            return failed("The request to the PDF engine is too large.");
        }
        json::Value parsed;
        try {
            parsed = json::parse(request);
        } catch (const json::JsonError&) {
            return failed("The request to the PDF engine is not valid JSON.");
        }
        const auto* operation = parsed.is_object() ? &parsed["operation"] : nullptr;
        if (operation == nullptr || !operation->is_string()) {
            return failed("The request to the PDF engine names no operation.");
        }
        const auto found = operations.find(operation->get_ref<const std::string&>());
        if (found == operations.end()) {
            return failed("The PDF engine cannot do that operation.");
        }
        return success(found->second(parsed, folder));
    } catch (const LocalError& error) {
        return failed(error.what());
    } catch (const std::bad_alloc&) {
        return failed(outOfMemory);
    } catch (const std::exception& error) {
        // Details go to the diagnostics stream only; they may name files or document text.
        std::cerr << "pdf-engine: " << error.what() << '\n';
        return failed("The PDF engine could not finish this operation. Your document is intact.");
    }
}

std::string answer(std::string_view request, const Operations& operations,
                   const std::filesystem::path& folder) {
    auto pieces = answerPieces(request, operations, folder);
    try {
        return joinPieces(std::move(pieces));
    } catch (const std::bad_alloc&) {
        return failure(outOfMemory);
    }
}

} // namespace pelorin::engine
