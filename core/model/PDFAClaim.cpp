#include "core/model/PDFAClaim.h"

#include "core/base/TextEquality.h"

#include <algorithm>

namespace pelorin {

std::optional<std::string> PDFAClaim::validatorFlavour() const {
    if (!supported || !flavour)
        return std::nullopt;
    if (std::ranges::find(validatorFlavours, *flavour) == validatorFlavours.end()) {
        return std::nullopt;
    }
    return flavour;
}

PDFAClaim PDFAClaim::fromJson(const json::ObjectReader& reader) {
    return {reader.optional<std::int64_t>("part"), reader.optional<std::string>("conformance"),
            reader.optional<std::string>("flavour"), reader.required<std::string>("label"),
            reader.required<bool>("supported")};
}

json::OrderedValue PDFAClaim::toJson() const {
    return json::ObjectWriter()
        .add("part", part)
        .add("conformance", conformance)
        .add("flavour", flavour)
        .add("label", label)
        .add("supported", supported)
        .take();
}

bool PDFAClaim::operator==(const PDFAClaim& other) const {
    return part == other.part && conformance == other.conformance && flavour == other.flavour &&
           TextEquality::equal(label, other.label) && supported == other.supported;
}

} // namespace pelorin
