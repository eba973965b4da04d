#pragma once

#include "core/model/PDFMark.h"
#include "engine/inspect/MarkOwners.h"
#include "engine/inspect/PageAnnotations.h"

#include <map>
#include <string>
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
class MarkSection {
public:
    explicit MarkSection(const MarkOwners& owners) : owners_(owners) {}

    void add(const CollectedPage& page);

    std::map<std::string, std::vector<PDFMark>> takeNodeMarks() { return std::move(nodeMarks_); }
    std::vector<PDFMark> takeUnmarked() { return std::move(unmarked_); }
    // The text each owned sequence drew, by the structure tree's key of the sequence.
    std::map<MarkKey, std::string> takeTexts() { return std::move(texts_); }

    struct Drawn;

private:
    void addOwned(const CollectedPage& page, const std::map<int, Drawn>& owned);
    const MarkOwners::value_type* ownerOf(const PageContent& content, int markedContent) const;

    const MarkOwners& owners_;
    std::map<std::string, std::vector<PDFMark>> nodeMarks_;
    std::vector<PDFMark> unmarked_;
    std::map<MarkKey, std::string> texts_;
};

} // namespace pelorin::engine
