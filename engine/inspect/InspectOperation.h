#pragma once

#include "core/base/Bytes.h"
#include "core/json/Json.h"
#include "core/model/PDFInspection.h"
#include "engine/EngineProtocol.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace pelorin::engine {

struct DocumentReading;
class PageNumbers;

// The "inspect" operation: reports everything the application needs to know of "source.pdf" in
// the job folder (identity, metadata, tag tree, page content, form fields, links, navigation,
// repair barriers and the machine checks) as a PDFInspection.
//
// Every reason key is written: empty when its section was produced, a sentence when it was not.
// A part of the document whose objects cannot be read leaves its section out with a reason (or
// empty, for the lists that have no reason) and makes the document "damaged", which is a repair
// barrier. Only a file that cannot be opened at all fails the operation.
struct InspectOperation {
    // The operation as the engine's table of operations calls it: the inspection written as
    // text (inspectionReplyText). Throws LocalError with a sentence for a missing, unreadable,
    // too large or unopenable file.
    static OperationResult run(const json::Value& request, const std::filesystem::path& folder);

    // The inspection of a document's bytes. Throws PDFError when they cannot be opened.
    static PDFInspection inspect(const SharedBytes& bytes);

    // inspect(bytes) as a reply writes it (PDFInspection::toJson), written as text on the
    // machine's cores (inspectionReplyText).
    static OperationResult reply(const SharedBytes& bytes);

    // The inspection with what the engine's own planning reads of the page content beside it:
    // the ids of the content items set wholly in a bold face (ContentSections::boldText) or in a
    // fixed-pitch one (ContentSections::fixedPitchText) and where each link item leads
    // (ContentSections::linkTargets).
    struct Inspected {
        PDFInspection inspection;
        std::set<std::string> boldText;
        std::set<std::string> fixedPitchText;
        std::map<std::string, std::string> linkTargets;
    };
    static Inspected read(const SharedBytes& bytes);
    // The same of a document already read: `bytes` as opened, its pages and what was read of it.
    static Inspected of(const SharedBytes& bytes, const PageNumbers& pages,
                        DocumentReading reading);
};

} // namespace pelorin::engine
