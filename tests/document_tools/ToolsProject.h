#pragma once

#include "core/base/Bytes.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"

#include <utility>

namespace pelorin::test {

// A project with what each tab of the document tools reads: two editable text fields ("a", "b"),
// a checkbox ("c") with the states Off and Yes and a broken saved state, a signature that can't
// be relabelled ("s"); two links, one without a description; a tagged PDF 1.7; and a transcript
// of an extracted page 1 and a recognised page 2 on which nothing was found.
inline LocalProject toolsProject() {
    PDFInspection inspection;
    inspection.sha256 = std::string(64, 'a');
    inspection.pageCount = 2;
    inspection.pdfVersion = "1.7";
    PDFNode node;
    node.id = "12 0";
    node.role = node.effectiveRole = "P";
    inspection.nodes.push_back(node);
    auto field = [](const char* id, const char* name, const char* kind, const char* label,
                    bool editable) {
        PDFField made;
        made.id = id;
        made.name = name;
        made.kind = kind;
        made.label = label;
        made.editable = editable;
        return made;
    };
    inspection.forms = {
        field("a", "first", "/Tx", "First name", true), field("b", "last", "Tx", "Last name", true),
        field("c", "agree", "Btn", "Agree", true), field("s", "sign", "Sig", "", false)};
    inspection.forms[2].buttonStates = std::vector<std::string>{"Off", "Yes"};
    inspection.forms[2].stateIssue = "The saved state has no appearance.";
    inspection.links = {PDFLink{"l1", 1, "Contact us"}, PDFLink{"l2", 2, ""}};
    LocalProject project = LocalProject::make("Form.pdf", SharedBytes(Bytes{'%', 'P', 'D', 'F'}),
                                              std::move(inspection));
    LocalTranscript transcript;
    transcript.sourceSHA256 = std::string(64, 'a');
    transcript.createdAt = Date(1000);
    transcript.pages = {
        TranscriptPage::make(1, "Page one", TranscriptPage::extractedMethod, std::nullopt,
                             std::nullopt),
        TranscriptPage::make(2, "", TranscriptPage::recognisedMethod, 0.9f, std::vector<OCRLine>{}),
    };
    project.transcript = std::move(transcript);
    return project;
}

} // namespace pelorin::test
