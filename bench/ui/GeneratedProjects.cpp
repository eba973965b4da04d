#include "bench/ui/GeneratedProjects.h"

#include "core/base/Hashing.h"
#include "core/model/EngineVersion.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace pelorin::bench::GeneratedProjects {

namespace {

constexpr std::size_t tagsPerPage = 100;
constexpr std::size_t imagesPerPage = 10;

std::string number(std::size_t value) {
    return std::to_string(value);
}

std::string grey(std::size_t index, std::size_t count) {
    // Greys from #A0A0A0 to #C8C8C8: all too light for white paper.
    const auto level = 0xA0 + static_cast<int>((index * 40) / std::max<std::size_t>(count, 1));
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", level, level, level);
    return text;
}

PDFNode node(std::string id, std::string role, std::optional<std::string> parent,
             std::int64_t depth, std::int64_t page, std::string label) {
    PDFNode made;
    made.objectRef = id + " 0 R";
    made.id = std::move(id);
    made.role = role;
    made.effectiveRole = std::move(role);
    made.depth = depth;
    made.page = page;
    made.label = std::move(label);
    made.parent = std::move(parent);
    made.canReorder = true;
    made.canChangeRole = true;
    made.canChangeAlt = true;
    return made;
}

} // namespace

PDFInspection inspection(std::size_t pages) {
    PDFInspection made = PDFInspection::emptyState();
    made.engineVersion = std::string(currentEngineVersion);
    made.pageCount = static_cast<std::int64_t>(pages);
    made.title = "Generated report";
    made.language = "en";
    made.pdfVersion = "1.7";
    return made;
}

LocalProject project(PDFInspection inspection, std::size_t pages) {
    const Bytes pdf = test::PdfFixture::untaggedText(static_cast<int>(pages));
    inspection.sha256 = sha256(pdf);
    inspection.sizeBytes = static_cast<std::int64_t>(pdf.size());
    return LocalProject::make("generated.pdf", SharedBytes(pdf), std::move(inspection));
}

void addOutline(PDFInspection& inspection, std::size_t count) {
    std::vector<OutlineEntry> outline;
    outline.reserve(count);
    std::string chapter;
    std::string section;
    for (std::size_t index = 0; index < count; ++index) {
        OutlineEntry entry;
        entry.id = "b" + number(index);
        entry.title = "Bookmark " + number(index + 1);
        entry.page =
            static_cast<std::int64_t>(
                index % static_cast<std::size_t>(std::max<std::int64_t>(inspection.pageCount, 1))) +
            1;
        if (index % 100 == 0) {
            chapter = entry.id;
            section = entry.id;
        } else if (index % 10 == 0) {
            entry.parent = chapter;
            section = entry.id;
        } else {
            entry.parent = section;
        }
        outline.push_back(std::move(entry));
    }
    inspection.outline = std::move(outline);
    inspection.hasBookmarks = !inspection.outline->empty();
}

void addTags(PDFInspection& inspection, std::size_t count) {
    std::vector<PDFNode>& nodes = inspection.nodes;
    nodes.clear();
    nodes.reserve(count);
    std::map<std::string, std::vector<PDFMark>> marks;
    std::map<std::string, std::size_t> positions{{"1", 0}};
    nodes.push_back(node("1", "Document", std::nullopt, 0, 1, std::string()));
    std::size_t made = 1;
    const auto page = [](std::size_t index) {
        return static_cast<std::int64_t>(index / tagsPerPage) + 1;
    };
    const auto add = [&](PDFNode child) {
        nodes[positions.at(*child.parent)].children.push_back(child.id);
        positions.emplace(child.id, nodes.size());
        nodes.push_back(std::move(child));
        ++made;
    };
    const auto mark = [&](const std::string& id, std::int64_t onPage, const std::string& text,
                          std::size_t line) {
        const double top = 800 - static_cast<double>(line % 60) * 12;
        marks[id] = {
            PDFMark{onPage, "text", text, std::vector<double>{72, top - 10, 520, top}, "mc " + id}};
    };
    // A table of 10 by 10 cells near the start, its first row header cells.
    add(node("2", "Table", "1", 1, 1, std::string()));
    for (std::size_t row = 0; row < 10 && made < count; ++row) {
        const std::string rowID = "tr" + number(row);
        add(node(rowID, "TR", "2", 2, 1, std::string()));
        for (std::size_t column = 0; column < 10 && made < count; ++column) {
            const std::string cellID = rowID + "c" + number(column);
            const std::string text =
                row == 0 ? "Heading " + number(column) : "Cell " + number(row * 10 + column);
            PDFNode cell = node(cellID, row == 0 ? "TH" : "TD", rowID, 3, 1, text);
            if (row == 0)
                cell.scope = "Column";
            cell.rowSpan = 1;
            cell.colSpan = 1;
            add(std::move(cell));
            mark(cellID, 1, text, row * 10 + column);
        }
    }
    std::string sectionID;
    while (made < count) {
        const std::size_t index = made;
        if (index % 10 == 0 || sectionID.empty()) {
            sectionID = "s" + number(index);
            add(node(sectionID, "Sect", "1", 1, page(index), std::string()));
            continue;
        }
        const std::string id = "p" + number(index);
        const std::string text = "Paragraph " + number(index) + " of the generated report";
        add(node(id, index % 10 == 1 ? "H2" : "P", sectionID, 2, page(index), text));
        mark(id, page(index), text, index);
    }
    inspection.nodeMarks = std::move(marks);
    inspection.unmarked = std::vector<PDFMark>{};
    inspection.pageCount =
        std::max<std::int64_t>(inspection.pageCount, page(std::max<std::size_t>(count, 1) - 1));
}

void addLinks(PDFInspection& inspection, std::size_t count) {
    std::vector<PDFNode>& nodes = inspection.nodes;
    std::map<std::string, std::vector<PDFMark>>& marks = inspection.nodeMarks.value();
    inspection.links.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const auto page = static_cast<std::int64_t>(index / tagsPerPage) + 1;
        PDFLink link{number(index + 100'000) + " 0", page, ""};
        if (index % 4 == 3) {
            link.targetPage = static_cast<std::int64_t>(index % 40) + 1;
        } else {
            const std::string id = "k" + number(index);
            const std::string text = "See section " + number(index + 1) + " of the report";
            nodes.front().children.push_back(id);
            nodes.push_back(node(id, "Link", nodes.front().id, 1, page, text));
            const double top = 800 - static_cast<double>(index % 60) * 12;
            marks[id] = {PDFMark{page, "text", text, std::vector<double>{72, top - 10, 520, top},
                                 "mc " + id},
                         PDFMark{page, "link", "", std::nullopt, link.id}};
        }
        inspection.links.push_back(std::move(link));
    }
    inspection.pageCount = std::max<std::int64_t>(
        inspection.pageCount, static_cast<std::int64_t>(count / tagsPerPage) + 1);
}

PDFEdits nodeEdits(const PDFInspection& inspection) {
    PDFEdits edits;
    for (const PDFNode& tag : inspection.nodes) {
        NodeEdit edit;
        edit.id = tag.id;
        edit.alt = "Described " + tag.id;
        edits.nodes.push_back(std::move(edit));
    }
    return edits;
}

void addFailedValidation(LocalProject& project, std::size_t rules) {
    constexpr std::size_t places = 200;
    const std::vector<PDFNode>& nodes = project.inspection->nodes;
    const auto pages =
        static_cast<std::size_t>(std::max<std::int64_t>(project.inspection->pageCount, 1));
    MachineValidation machine;
    machine.status = "fail";
    machine.profile = "PDF/UA-1";
    for (std::size_t rule = 0; rule < rules; ++rule) {
        std::vector<std::string> contexts;
        for (std::size_t place = 0; place < places; ++place) {
            const std::size_t spread = (rule * places + place) * 7919;
            if (place % 2 == 0) {
                contexts.push_back("root/document[0]/pages[" + number(spread % pages) + "](" +
                                   number(spread % 997 + 3) +
                                   " 0 obj PDPage)/contentStream[0]/operators[" + number(place) +
                                   "]");
            } else {
                const PDFNode& tag = nodes[spread % nodes.size()];
                contexts.push_back("root/document[0]/StructTreeRoot[0](1 0 obj "
                                   "PDStructTreeRoot)/K[0](" +
                                   tag.objectRef.value_or(tag.id) + " SE" + tag.role + ")");
            }
        }
        machine.failedRules.push_back(
            {std::move(contexts), "ISO 14289-1:2014", "7." + number(rule % 21 + 1),
             number(rule + 1),
             "Generated rule " + number(rule + 1) + " that failed at many places of the output"});
    }
    const std::string sha = project.inspection->sha256;
    project.candidate = project.original;
    project.evidence =
        ValidationEvidence::create(sha, sha, *project.inspection, std::move(machine),
                                   std::string(ValidationEvidence::executionComplete), std::nullopt,
                                   std::nullopt, std::string("Generated / PDF/UA-1"));
}

TaggingProposal proposal(const PDFInspection& inspection, std::size_t count) {
    TaggingProposal made;
    made.sourceSHA256 = inspection.sha256;
    const std::vector<PDFContentItem>& items = *inspection.content;
    const auto note = [](std::string reason, bool flagged, std::int64_t page) {
        return TaggingNote{flagged ? "low" : "high", std::move(reason), flagged, page};
    };
    made.items.push_back(StructureItem::make("e0", "Document", std::nullopt, {}));
    made.notes["e0"] = note("The whole document", false, 1);
    std::string section;
    for (std::size_t index = 1; index < count; ++index) {
        const std::string id = "e" + number(index);
        const PDFContentItem& item = items[index % items.size()];
        if (index % 10 == 1) {
            section = id;
            made.items.push_back(StructureItem::make(id, "Sect", std::string("e0"), {}));
            made.notes[id] = note("A run of paragraphs under one heading", false, item.page);
            continue;
        }
        made.items.push_back(
            StructureItem::make(id, index % 10 == 2 ? "H2" : "P", section, {item.id}));
        made.notes[id] = note(index % 10 == 2 ? "Larger, bolder text above a paragraph run"
                                              : "A block of body text set apart by spacing",
                              index % 20 == 3, item.page);
    }
    made.summary.elements = static_cast<std::int64_t>(made.items.size());
    made.summary.flagged = static_cast<std::int64_t>(made.flagged().size());
    made.warnings = {"Generated proposal: reading order follows the page columns."};
    return made;
}

void addColors(PDFInspection& inspection, std::size_t count, std::size_t onFirstPage) {
    std::vector<PDFColorInstruction> colors;
    std::vector<GraphicFact> graphics;
    colors.reserve(count);
    const auto pages = static_cast<std::size_t>(std::max<std::int64_t>(inspection.pageCount, 2));
    for (std::size_t index = 0; index < count; ++index) {
        PDFColorInstruction instruction;
        instruction.id = "color " + number(index + 1);
        instruction.space = "DeviceRGB";
        if (index < onFirstPage) {
            instruction.pages = {1};
            instruction.usage = "Fill";
            instruction.color = grey(index, onFirstPage);
            instruction.drawsText = true;
        } else {
            const auto page = static_cast<std::int64_t>(2 + index % (pages - 1));
            instruction.pages = {page};
            instruction.usage = index % 3 == 0 ? "Stroke" : "Fill";
            instruction.color = grey(index % 97, 97);
            instruction.drawsText = index % 3 == 1;
            GraphicFact fact;
            fact.id = "graphic " + number(index + 1);
            fact.page = page;
            fact.kind = "graphic";
            const double x = 72 + static_cast<double>(index % 40) * 10;
            const double y = 100 + static_cast<double>((index / 40) % 60) * 10;
            fact.bounds = {x, y, x + 6, y + 6};
            fact.color = instruction.color;
            fact.colorID = instruction.id;
            graphics.push_back(std::move(fact));
        }
        colors.push_back(std::move(instruction));
    }
    inspection.colors = std::move(colors);
    inspection.graphics = std::move(graphics);
}

ContrastReport contrastReport(std::size_t count, std::size_t greys) {
    ContrastReport report;
    for (std::size_t index = 0; index < count; ++index) {
        ContrastIssue issue;
        issue.id = "1:" + number(index);
        issue.page = 1;
        issue.text = "Light grey line " + number(index + 1) + " of the generated page";
        issue.foreground = grey(index % greys, greys);
        issue.background = "#FFFFFF";
        issue.ratio = 2.2;
        issue.required = 4.5;
        report.issues.push_back(std::move(issue));
    }
    report.measuredLines = static_cast<std::int64_t>(count) * 2;
    return report;
}

void addContent(PDFInspection& inspection, std::size_t count) {
    std::vector<PDFContentItem> items;
    items.reserve(count);
    const auto pages = static_cast<std::size_t>(std::max<std::int64_t>(inspection.pageCount, 1));
    for (std::size_t index = 0; index < count; ++index) {
        PDFContentItem item;
        item.id = "content " + number(index + 1);
        item.page = static_cast<std::int64_t>(index % pages) + 1;
        item.kind = "text";
        item.text = "Line " + number(index + 1) + " of the generated text";
        const double top = 800 - static_cast<double>((index / pages) % 60) * 12;
        item.bounds = std::vector<double>{72, top - 10, 520, top};
        items.push_back(std::move(item));
    }
    inspection.content = std::move(items);
    inspection.nodes.clear();
}

AdvisoryReport hiddenReport(const PDFInspection& inspection, std::size_t count) {
    AdvisoryFacts facts;
    AdvisoryReport report(inspection.sha256, facts);
    const std::vector<PDFContentItem>& items = *inspection.content;
    for (std::size_t index = 0; index < count && index < items.size(); ++index) {
        // Every tenth item, so the lines are spread over the document.
        const PDFContentItem& item = items[(index * 10) % items.size()];
        report.hiddenLines.push_back(
            {number(item.page) + ":" + number(index), item.page, item.text});
    }
    return report;
}

std::pair<SharedBytes, ReviewRegions> imagePages(std::size_t images) {
    test::FixtureDocument document;
    ReviewRegions regions;
    // One small image, a red and blue checkerboard of 8 by 8 pixels, shown on every page.
    std::string pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels +=
                (x + y) % 2 == 0 ? std::string("\xff\x00\x00", 3) : std::string("\x00\x00\xff", 3);
    QPDFObjectHandle image = document.addStream(
        pixels, "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                "/BitsPerComponent 8 >>");
    for (std::size_t first = 0; first < images; first += imagesPerPage) {
        test::ContentStream content;
        const auto page = static_cast<std::int64_t>(first / imagesPerPage) + 1;
        for (std::size_t index = first; index < std::min(images, first + imagesPerPage); ++index) {
            const double x = 60 + static_cast<double>(index % 2) * 250;
            const double y = 60 + static_cast<double>((index % imagesPerPage) / 2) * 150;
            content.image("Im1", x, y, 200, 120);
            ImageRegion region;
            region.id = "region " + number(index + 1);
            region.page = page;
            region.bounds = {x, y, x + 200, y + 120};
            region.pageSize = {595, 842};
            region.pixels = std::vector<std::int64_t>{8, 8};
            region.nearbyText = "Figure " + number(index + 1) + " of the generated report";
            regions.regions.push_back(std::move(region));
        }
        QPDFObjectHandle resources = document.resources();
        resources.replaceKey("/XObject", document.parse("<< /Im1 " + test::ref(image) + " >>"));
        document.addPage({content.str()}, resources);
    }
    return {SharedBytes(document.bytes()), std::move(regions)};
}

} // namespace pelorin::bench::GeneratedProjects
