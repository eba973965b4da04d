#pragma once

#include "core/model/PDFInspection.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace pelorin::test {

// The engine's inspection of a PDF whose bytes are `pdf`: untagged, `pages` pages.
nlohmann::json inspectionOf(const std::string& pdf, std::int64_t pages = 1,
                            const std::string& pdfVersion = "1.7");

// A PDF/A claim as the engine reports it.
nlohmann::json claim(const std::string& flavour, bool supported = true);

// A machine validation result with the given status.
nlohmann::json machine(const std::string& status);

// The engine's reply envelope around a result, and around a failure sentence.
std::string success(const nlohmann::json& result);
std::string failure(const std::string& sentence);

PDFInspection inspectionRecord(const nlohmann::json& inspection);

// An action of the scripted engine that answers with `reply`.
nlohmann::json answer(const std::string& reply);

} // namespace pelorin::test
