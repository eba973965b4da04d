#include "Pelorin/model/tools/DocumentToolsTexts.h"

#include "Pelorin/model/colour/ColorWorkspaceTexts.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/checks/Contrast.h"
#include "core/model/LocalTranscript.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFField.h"
#include "core/model/PDFLink.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

namespace pelorin::DocumentToolsTexts {

std::string fieldKindName(std::string_view kind) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> names{{
        {"Tx", "Text field"},
        {"Btn", "Button or checkbox"},
        {"Ch", "Choice list"},
        {"Sig", "Signature"},
    }};
    std::string bare(kind);
    std::erase(bare, '/');
    for (const auto& [type, name] : names)
        if (bare == type)
            return std::string(name);
    return std::string(kind);
}

std::string fieldEntry(const PDFField& field) {
    return field.name + " · " + fieldKindName(field.kind);
}

std::string stateEntry(const std::string& state) {
    return state == "Off" ? std::string("Off (no selection)") : state;
}

namespace {

// `text` cut to `visibleLength` graphemes, "…" marking a cut.
std::string shortened(std::string_view text) {
    std::string shown = Text::graphemePrefix(text, visibleLength);
    if (shown.size() < text.size())
        shown += "…";
    return shown;
}

} // namespace

std::string linkEntry(const PDFLink& link, std::string_view description, std::string_view visible) {
    std::string entry =
        "Page " + std::to_string(link.page) + " · " +
        (description.empty() ? std::string("Link with no description") : shortened(description));
    if (!visible.empty() && (description.empty() || !TextEquality::equal(visible, description)))
        return entry + " · \u201C" + shortened(visible) + "\u201D";
    if (const std::string target = linkTarget(link); description.empty() && !target.empty())
        return entry + " · " + shortened(target);
    return entry;
}

std::string linkTarget(const PDFLink& link) {
    if (link.targetPage)
        return "to page " + std::to_string(*link.targetPage);
    if (!link.targetURI)
        return std::string();
    const QString written = QString::fromStdString(*link.targetURI);
    const QUrl address(written, QUrl::TolerantMode);
    QString named = address.host() + address.path();
    if (named.endsWith(u'/'))
        named.chop(1);
    return Text::collapse((named.isEmpty() ? written : named).toStdString());
}

std::string pageEntry(const TranscriptPage& page) {
    return "Page " + std::to_string(page.page) + " · " + page.method;
}

std::optional<std::string> newControlsLine(const PDFEdits& edits) {
    if (!edits.newFields || edits.newFields->empty())
        return std::nullopt;
    const std::size_t count = edits.newFields->size();
    if (count == 1)
        return std::string("1 new control is in your draft. Validate to add it to the checked "
                           "output.");
    return std::to_string(count) +
           " new controls are in your draft. Validate to add them to the checked output.";
}

std::int64_t offeredPdfuaPart(std::string_view pdfVersion) {
    return pdfVersion.starts_with("2.") ? 2 : 1;
}

std::string pdfuaEntry(std::int64_t part) {
    return "Set PDF/UA-" + std::to_string(part) + " identification for review";
}

std::string versionLine(std::string_view pdfVersion) {
    return "This file uses PDF " + std::string(pdfVersion) +
           ". Independent validation will use PDF/UA-" +
           std::to_string(offeredPdfuaPart(pdfVersion)) +
           ". The app does not convert between PDF 1.x and PDF 2.x.";
}

std::optional<ContrastResult> contrast(std::string_view foreground, std::string_view background) {
    const std::optional<double> ratio = Contrast::ratio(foreground, background);
    if (!ratio)
        return std::nullopt;
    // Written without the locale, as every number the application shows.
    return ContrastResult{ColorWorkspaceTexts::fixed(*ratio, 2) + " : 1", *ratio >= 4.5,
                          *ratio >= 3.0};
}

} // namespace pelorin::DocumentToolsTexts
