#include "engine/inspect/AnnotationMarks.h"

#include "engine/inspect/PageBoxes.h"

namespace pelorin::engine {

namespace {

std::string kindOf(PageAnnotationFacts::Kind kind) {
    switch (kind) {
    case PageAnnotationFacts::Kind::link:
        return "link";
    case PageAnnotationFacts::Kind::widget:
        return "form";
    case PageAnnotationFacts::Kind::other:
        break;
    }
    return "annotation";
}

} // namespace

void AnnotationMarks::add(std::map<std::string, std::vector<PDFMark>>& nodeMarks,
                          const std::vector<HeldAnnotation>& held,
                          const std::map<QPDFObjGen, PageAnnotationFacts>& annotations) {
    for (const auto& reference : held) {
        const auto found = annotations.find(reference.annotation);
        if (found == annotations.end()) {
            continue;
        }
        const auto& annotation = found->second;
        PDFMark mark;
        mark.page = annotation.page;
        mark.kind = kindOf(annotation.kind);
        mark.text = annotation.label;
        if (annotation.rect) {
            mark.bounds = PageBoxes::bounds(*annotation.rect);
        }
        mark.ref = annotation.id;
        nodeMarks[reference.node].push_back(std::move(mark));
    }
}

} // namespace pelorin::engine
