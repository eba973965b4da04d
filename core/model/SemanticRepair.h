#pragma once

#include "core/model/RoleMappingEdit.h"
#include "core/model/UnicodeMapEdit.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// Checks of the repairs that give a PDF's content its meaning: the role map, the Unicode maps of
// fonts whose characters cannot be read as text, and the fonts to embed. Each throws LocalError
// with the sentence of the first failing rule and changes nothing.
namespace SemanticRepair {

// `roles` and `fonts` are the draft's whole role map and whole list of Unicode maps; an absent
// list is not checked. The role map must map every custom role the tagged PDF uses to a standard
// role (at most 1000 entries, none overriding a standard role); each Unicode map must name an
// editable font once (at most 100 fonts), map only the font's codes to 1 to 16 Unicode scalars
// without control characters, and cover every character the font leaves unresolved.
void validate(const std::optional<std::vector<RoleMappingEdit>>& roles,
              const std::optional<std::vector<UnicodeMapEdit>>& fonts,
              const PDFInspection& inspection);

// `fontIDs` are the fonts to embed: at most 200, each once, each a font the engine can embed.
// An absent list is valid.
void validateEmbedding(const std::optional<std::vector<std::string>>& fontIDs,
                       const PDFInspection& inspection);

} // namespace SemanticRepair
} // namespace pelorin
