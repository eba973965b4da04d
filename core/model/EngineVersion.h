#pragma once

#include <string_view>

namespace pelorin {

// The version the PDF engine writes into every inspection it makes. The engine program and the
// application share this one constant: a stored inspection that carries any other version was made
// by an older engine and is inspected again when its project is opened.
inline constexpr std::string_view currentEngineVersion = "mac-pdf-objects-0.9.0";

} // namespace pelorin
