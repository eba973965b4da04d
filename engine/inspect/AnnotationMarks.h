#pragma once

#include "core/model/PDFMark.h"
#include "engine/inspect/InteractiveReader.h"
#include "engine/inspect/StructureReader.h"

#include <map>
#include <string>
#include <vector>

namespace pelorin::engine {

// The marks of the annotations that tags hold through object references (OBJR), appended to
// those tags' marks: kind "link" for a link (ref: the link's id), "form" for a widget (ref: its
// field's id) and "annotation" for any other annotation (ref: its "<obj> <gen>"); the text is the
// link's description or the field's label, the bounds the annotation's /Rect, the page the one
// whose /Annots lists it. References to annotations that no page lists are left out.
struct AnnotationMarks {
    static void add(std::map<std::string, std::vector<PDFMark>>& nodeMarks,
                    const std::vector<HeldAnnotation>& held,
                    const std::map<QPDFObjGen, PageAnnotationFacts>& annotations);
};

} // namespace pelorin::engine
