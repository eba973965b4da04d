#pragma once

#include "core/model/RoleMappingEdit.h"
#include "core/model/UnicodeMapEdit.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace pelorin {

// What the fonts and tag roles sheet needs of the open document: the project whose draft it edits
// a copy of, whether editing is open, and the one operation that writes the role map, the Unicode
// maps and the fonts to embed together. The document model is the host of the running application
// (through `DocumentSemanticHost`); tests use a plain double.
class SemanticHost {
public:
    virtual ~SemanticHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual bool canEdit() const = 0;
    // Replaces the draft's three lists at once. Throws LocalError with the sentence to show, and
    // then changes nothing.
    virtual void applySemantics(std::optional<std::vector<RoleMappingEdit>> roles,
                                std::optional<std::vector<UnicodeMapEdit>> fonts,
                                std::optional<std::vector<std::string>> embed) = 0;
    // Calls `changed` whenever the project or an input of `canEdit` may have changed, until
    // `receiver` is destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    SemanticHost() = default;
    SemanticHost(const SemanticHost&) = default;
    SemanticHost& operator=(const SemanticHost&) = default;
};

} // namespace pelorin
