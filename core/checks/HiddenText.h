#pragma once

#include "core/checks/AdvisoryFacts.h"
#include "core/checks/HiddenFinding.h"
#include "core/model/PDFContentItem.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Text that is in the file but does not show on the page: its causes, and marking it as an
// artifact so that assistive technology skips it while the text stays in the file.
namespace pelorin::HiddenText {

// The matching key of a text: lower-cased, letters, marks and digits only ("Total: 1,250 €"
// gives "total1250").
std::string key(std::string_view text);

// Each line's cause from the engine's invisible runs of its page; lines found inside text drawn
// invisibly over an image (a recognised-text layer) are left out and counted. Without usable
// facts (none, or facts with a reason) every cause is `unknown`.
HiddenReport classify(const std::vector<HiddenLine>& lines,
                      const std::optional<AdvisoryFacts>& facts);

// The single text content item on the line's page with the line's key; none when there is none
// or several.
std::optional<PDFContentItem> contentItem(const HiddenLine& line, const PDFInspection& inspection);
// The content item of each line as `contentItem` finds it, for all lines in one pass over the
// inspection's content, in the lines' order.
std::vector<std::optional<PDFContentItem>> contentItems(const std::vector<HiddenLine>& lines,
                                                        const PDFInspection& inspection);

// Why no hidden line of this PDF can be marked as an artifact; none when marking is possible.
std::optional<std::string> artifactBarrier(const PDFInspection& inspection);

// The plan with content item `contentID` marked as an artifact, and the id of the element that
// now holds it. Throws LocalError with one sentence, or the plan's validation error, and leaves
// the caller's plan untouched.
std::pair<std::vector<StructureItem>, std::string>
markingArtifact(const std::string& contentID, const std::vector<StructureItem>& plan,
                const PDFInspection& inspection);

} // namespace pelorin::HiddenText
