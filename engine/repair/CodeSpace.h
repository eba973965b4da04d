#pragma once

#include "core/model/UnicodeMapping.h"
#include "core/pdf/ToUnicodeCMap.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <vector>

namespace pelorin::engine {

// The code space that a new ToUnicode CMap of a font declares, so that its codes read with the
// lengths the font's encoding gives them. Codes of one length get the whole space of that
// length. Codes of several lengths (a Type 0 font whose CMap mixes one- and two-byte codes) get
// the code space ranges of the font's embedded encoding CMap, else for each length the range
// its codes span; none when those ranges would leave a code's length ambiguous (a first byte
// that both a shorter and a longer range admit).
std::optional<std::vector<CodeSpaceRange>> codeSpaceOf(QPDFObjectHandle font,
                                                       const std::vector<UnicodeMapping>& codes);

} // namespace pelorin::engine
