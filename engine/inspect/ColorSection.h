#pragma once

#include "core/model/PDFColorInstruction.h"
#include "engine/inspect/PageAnnotations.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <tuple>
#include <unordered_map>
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
    using Key = std::tuple<int, int, std::int64_t>;

    // The instructions of page `number`, each with the operator it names, before they are added:
    // read on the thread that collected the page, so that only the joining is left to the
    // reader. Each lists that page alone, and draws text when it paints text there.
    struct Setting {
        Key key;
        PDFColorInstruction instruction;
    };
    using Page = std::vector<Setting>;

    static Page read(const PageContent& content, std::int64_t number);

    // Adds the instructions of page `number`, read by `read`.
    void add(Page page, std::int64_t number);
    void add(const CollectedPage& page) { add(read(page.content, page.number), page.number); }

    std::vector<PDFColorInstruction> take();

    // The id of the instruction behind colour setting `setting` of `content`, for content that
    // it paints; empty when the setting is not listed.
    static std::string idOf(const PageContent& content, int setting);

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::size_t, KeyHash> index_; // by key, the instruction's position
    // A deque, since a long document has hundreds of thousands of instructions and a vector
    // would move them all each time it grows.
    std::deque<PDFColorInstruction> instructions_;
};

} // namespace pelorin::engine
