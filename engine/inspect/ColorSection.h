#pragma once

#include "core/model/PDFColorInstruction.h"
#include "engine/inspect/PageAnnotations.h"

#include <cstddef>
#include <cstdint>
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
    // reader. Each is listed once, where first met on the page (a form drawn twice runs its
    // operators twice), lists that page alone, and draws text when it paints text there.
    struct Setting {
        Key key;
        PDFColorInstruction instruction;
    };
    using Page = std::vector<Setting>;

    static Page read(const PageContent& content, std::int64_t number);

    // Adds the instructions of page `number`, read by `read`.
    void add(Page page, std::int64_t number);
    void add(const CollectedPage& page) { add(read(page.content, page.number), page.number); }

    // The instructions in the order first met, moved out on up to `threads` threads.
    std::vector<PDFColorInstruction> take(std::size_t threads);

    // The id of the instruction behind colour setting `setting` of `content`, for content that
    // it paints; empty when the setting is not listed.
    static std::string idOf(const PageContent& content, int setting);

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    // Where an instruction was first met: its page's place among the pages added, and its
    // setting's place on that page.
    struct Place {
        std::size_t page;
        std::size_t setting;
    };

    // A content stream whose operators were met: the first page that ran them and, once a later
    // page runs it as well (a form XObject shown on several pages), where each of its operators
    // was first met. Most streams run on one page only, so their operators need no index.
    struct Stream {
        std::size_t firstPage = 0;
        bool indexed = false;
        std::unordered_map<std::int64_t, Place> operators;
    };

    // The stream of `setting` (the key's operator left out), indexed when `page` is not the
    // first that runs it.
    Stream& streamOf(const Setting& setting, std::size_t page);

    PDFColorInstruction& at(const Place& place) {
        return pages_[place.page][place.setting].instruction;
    }

    std::unordered_map<Key, Stream, KeyHash> streams_; // by stream object and generation
    // The pages as read, each kept whole: a long document has hundreds of thousands of
    // instructions, moved once, when they are taken.
    std::vector<Page> pages_;
    std::vector<std::vector<std::size_t>> listed_; // of each page, the settings met first there
};

} // namespace pelorin::engine
