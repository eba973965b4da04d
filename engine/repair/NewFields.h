#pragma once

#include "core/model/NewFieldEdit.h"
#include "engine/inspect/FormFields.h"
#include "engine/repair/TagElements.h"

#include <vector>

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// New form controls, appended to the interactive form (/AcroForm /Fields) in the draft's order.
//
// A text field, check box, dropdown or list is one field merged with its widget; a radio group
// is a field whose kids are one widget per option, stacked top down in equal rows of the
// control's bounds, each with the option as its on state. Every field has its full name (/T),
// the spoken description of the control as /TU (the label, then what it requires), the flags
// its kind and the draft ask for (required, multi-line, combo box, multiple selection, radio)
// and its initial value; every widget is printable, lies on its page within the media box, has
// a normal appearance and makes its page's tab order follow the tag structure (/Tabs /S). The
// font of the appearances is Helvetica in WinAnsiEncoding, added to the form's default
// resources (/DR) under a free name. In a tagged document each widget gets a Form tag appended
// to the control's container (AnnotationTags); in a document without tags the container is not
// looked at.
struct NewFields {
    // `existing` are the document's form fields as read before any change; `containers` the
    // elements a control's `parent` may name (the structure plan's, or the tag tree's).
    static void add(QPDF& document, const PageNumbers& pages, const FormFields& existing,
                    const TagElements& containers, const std::vector<NewFieldEdit>& controls);
};

} // namespace pelorin::engine
