#pragma once

#include "Pelorin/model/tools/SemanticHost.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"
#include "core/model/SemanticRepair.h"
#include "tests/support/HostWatchers.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

inline const std::string semanticSaved =
    "Font and role repairs saved. Validate, then compare copied and spoken text with the original "
    "page.";
inline const std::string roleRefusal = "Map every custom role used by this PDF to a standard "
                                       "role. Standard roles cannot be overridden.";
inline const std::string mappedTextRefusal =
    "Each mapped code needs 1–16 Unicode characters without control characters. Compare the "
    "result with the visible glyph.";

inline PDFFont semanticFont(std::string id, std::string name, bool editable,
                            std::vector<UnicodeMapping> codes) {
    PDFFont font;
    font.id = std::move(id);
    font.name = std::move(name);
    font.subtype = "Type1";
    font.editable = editable;
    font.reason = editable ? "" : "This font draws its glyphs as pictures.";
    font.codes = std::move(codes);
    font.pages = {2, 3};
    font.embeddable = true;
    return font;
}

// A tagged PDF with the custom roles "Heading" (used 3 times) and "Aside" (unused), an override of
// the standard role "P", and three fonts: "F1" (editable: "61" and "62" unresolved, two recovered
// texts), "F2" (not editable, no name, on no page) and "F10" (editable, embedded).
inline PDFInspection semanticInspection() {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.sha256 = std::string(64, 'b');
    inspection.pageCount = 3;
    PDFNode node;
    node.id = "1 0";
    node.role = "Heading";
    inspection.nodes = {node};
    inspection.roleMap = std::vector<PDFRoleMapping>{
        {"Heading", "H1", 3, false}, {"Aside", "Note", 0, false}, {"P", "Span", 2, true}};
    PDFFont body = semanticFont("F1", "Body-Regular", true,
                                {{"41", "A"}, {"00ff", "ÿ"}, {"46", "FF"}, {"61", ""}, {"62", ""}});
    body.recovery = std::vector<RecoveredUnicode>{{"61", "a", "Font encoding"},
                                                  {"41", "Á", "Embedded character map"}};
    PDFFont pictures = semanticFont("F2", "", false, {{"01", "x"}});
    pictures.pages = {};
    PDFFont caption = semanticFont("F10", "Caption", true, {{"01", "c"}});
    caption.embedded = true;
    inspection.fonts = std::vector<PDFFont>{body, pictures, caption};
    return inspection;
}

inline LocalProject semanticProject(PDFInspection inspection = semanticInspection(),
                                    Bytes original = Bytes{'%', 'P', 'D', 'F'}) {
    return LocalProject::make("Fonts.pdf", SharedBytes(std::move(original)), std::move(inspection));
}

// The open document as the sheet sees it, in plain fields. Writing validates against the
// inspection and replaces the three lists, as the document model does.
class FakeSemanticHost final : public SemanticHost {
public:
    struct Write {
        std::optional<std::vector<RoleMappingEdit>> roles;
        std::optional<std::vector<UnicodeMapEdit>> fonts;
        std::optional<std::vector<std::string>> embed;
    };

    std::optional<LocalProject> open;
    bool editing = true;
    std::vector<Write> writes;

    const std::optional<LocalProject>& project() const override { return open; }
    bool canEdit() const override { return open && editing; }
    void applySemantics(std::optional<std::vector<RoleMappingEdit>> roles,
                        std::optional<std::vector<UnicodeMapEdit>> fonts,
                        std::optional<std::vector<std::string>> embed) override {
        if (!canEdit())
            throw LocalError("Editing is not available.");
        SemanticRepair::validate(roles, fonts, *open->inspection);
        SemanticRepair::validateEmbedding(embed, *open->inspection);
        writes.push_back({roles, fonts, embed});
        open->edits.roleMap = std::move(roles);
        open->edits.unicodeMaps = std::move(fonts);
        open->edits.embedFonts = embed && !embed->empty() ? std::move(embed) : std::nullopt;
    }
    void watch(QObject& receiver, std::function<void()> changedCall) override {
        watchers.add(receiver, std::move(changedCall));
    }

    // Tells the watchers that the project or editing changed.
    void changed() { watchers.notify(); }

private:
    HostWatchers watchers;
};

} // namespace pelorin::test
