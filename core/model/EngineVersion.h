#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// The version the PDF engine writes into every inspection it makes. The engine program and the
// application share this one constant: a stored inspection that carries any other version was made
// by an older engine and is inspected again when its project is opened. Its format is fixed by the
// projects already stored; the number is raised whenever the engine reports a document
// differently.
inline constexpr std::string_view currentEngineVersion = "mac-pdf-objects-0.11.0";

// The engine as a person reads it, for an inspection's `version`: "Pelorin PDF Engine 0.11.0".
// The stored version's prefix names the object model the engine reads, not the platform it runs
// on; a version of any other form is shown as it is.
inline std::string engineName(std::string_view version) {
    constexpr std::string_view prefix = "mac-pdf-objects-";
    if (!version.starts_with(prefix))
        return std::string(version);
    version.remove_prefix(prefix.size());
    return "Pelorin PDF Engine " + std::string(version);
}

} // namespace pelorin
