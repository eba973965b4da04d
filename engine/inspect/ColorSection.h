#pragma once

#include "core/model/PDFColorInstruction.h"
#include "engine/inspect/PageAnnotations.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace pelorin::engine {

// The colour instructions of the page content: every colour operator (g G rg RG k K sc SC scn
// SCN) that the interpreter applied, and every cs or CS whose initial colour paints something,
// each listed once however often it runs (id: ContentIds "color " op), in the order first met.
// `usage` is "Fill" or "Stroke"; `color` the sRGB colour; `draws_text` is true when text is
// painted with it; `approximate` is true unless the space is DeviceGray or DeviceRGB, whose
// colours the "#RRGGBB" text gives exactly to 8 bits. Both flags are left out rather than
// written false: readers take an absent flag as false, and a dense page has a thousand
// instructions. Operators that set a pattern, or that the interpreter refused, have no colour
// and are left out.
class ColorSection {
public:
    void add(const CollectedPage& page);

    std::vector<PDFColorInstruction> take();

    // The id of the instruction behind colour setting `setting` of `content`, for content that
    // it paints; empty when the setting is not listed.
    static std::string idOf(const PageContent& content, int setting);

private:
    using Key = std::tuple<int, int, std::int64_t>;
    std::map<Key, std::size_t> index_;
    std::vector<PDFColorInstruction> instructions_;
    std::vector<std::set<std::int64_t>> pages_;
};

} // namespace pelorin::engine
