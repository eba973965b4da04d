#pragma once

#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"

namespace pelorin {

// The checks of an edit draft against the inspection of the PDF it is meant for: every present
// part goes through the validation the application runs when that part is edited, so a draft
// from anywhere else (a restored backup, a request to the engine) is held to the same rules.
// Pure; each throws LocalError with the sentence of the first failing check.
namespace DraftValidation {

// The parts whose values go into the PDF as the draft gives them: the role map, the structure
// plan, the outline, the page labels, the document's title, language and PDF/UA part, and the
// values of element edits.
void validateValues(const PDFEdits& draft, const PDFInspection& inspection);

// Every part: the values above, then the parts that name what the PDF holds (Unicode maps, fonts
// to embed, colour edits, new form controls and button states).
void validate(const PDFEdits& draft, const PDFInspection& inspection);

} // namespace DraftValidation

} // namespace pelorin
