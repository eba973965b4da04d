#pragma once

#include "core/model/PDFMark.h"
#include "engine/inspect/MarkOwners.h"
#include "engine/inspect/PageAnnotations.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::engine {

// The marked-content section: the content of each tag, and the content that belongs to no tag.
//
// A tag's marks are its marked-content sequences (BDC with /MCID), one mark per sequence drawn,
// in the order they were drawn: kind "text" when it drew characters (its lines joined), else
// "image" for images, else "graphic" for paths; bounds around everything it drew; ref the BDC
// (ContentIds "mc " op). Sequences that draw nothing are left out.
// Unmarked content is what lies in no sequence claimed by a tag and in no /Artifact: its text
// lines (kind "text"), images ("image"), each series of paths drawn one after the other
// ("graphic"), and the link annotations that no tag holds (no /StructParent): kind "link", the
// link's /Contents as text, its /Rect, and as ref the link's id (PageAnnotation::ref).
// Content that lies both in a sequence a tag claims and in an /Artifact is counted as crossed:
// an artifact inside tagged content, or tagged content inside an artifact (ISO 14289-1, 7.1).
class MarkSection {
public:
    explicit MarkSection(const MarkOwners& owners) : owners_(owners) {}

    // The marks of one page before they are added, read on the thread that collected the page,
    // so that only the joining is left to the reader: the marks of the sequences a tag owns, in
    // drawing order, each with its sequence's owner, the text each of those sequences drew on
    // the page (joined there, in drawing order, once per sequence), and the unmarked content in
    // drawing order (without the page's links, which come from its annotations when the page is
    // added).
    struct Owned {
        const MarkOwners::value_type* owner = nullptr; // an entry of the owners read from
        PDFMark mark;
    };
    struct Page {
        std::vector<Owned> owned;
        std::vector<std::pair<MarkKey, std::string>> texts;
        std::vector<PDFMark> unmarked;
        std::size_t crossed = 0; // innermost sequences whose drawn content is crossed
    };

    static Page read(const MarkOwners& owners, const PageContent& content, std::int64_t number);

    // Adds page `number`, read by `read` over this section's owners, with its annotations.
    void add(Page page, const std::vector<PageAnnotation>& annotations, std::int64_t number);
    void add(const CollectedPage& page) {
        add(read(owners_, page.content, page.number), page.annotations, page.number);
    }

    // The marks of each tag, by tag id, each tag's in the order added; moved out on up to
    // `threads` threads.
    std::map<std::string, std::vector<PDFMark>> takeNodeMarks(std::size_t threads);
    std::vector<PDFMark> takeUnmarked() { return std::move(unmarked_); }
    std::size_t crossed() const { return crossed_; }
    // The text each owned sequence drew, by the structure tree's key of the sequence.
    MarkTexts takeTexts();

    struct Drawn;

private:
    const MarkOwners& owners_;
    // The owned marks and texts of the pages as read, each page's kept whole: a long document
    // has a hundred thousand of them, sorted out by tag and by sequence once, when taken.
    std::vector<std::vector<Owned>> owned_;
    std::vector<std::vector<std::pair<MarkKey, std::string>>> texts_;
    std::vector<PDFMark> unmarked_;
    std::size_t crossed_ = 0;
};

} // namespace pelorin::engine
