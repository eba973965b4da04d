/*
 * Builds small qpdf documents with sound and broken page trees and outlines, then checks which
 * ones DocumentShape refuses with a PDFError. The helpers make indirect objects and link them
 * under the document root; the tests then bend those links into loops or shared nodes. Very deep
 * and very long structures are included, since a check that called itself for each level could run
 * out of stack.
 */
#include "core/pdf/DocumentShape.h"

#include "core/pdf/PDFError.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <functional>
#include <string>

namespace pelorin {
namespace {

// Nodes must be indirect so that several places can refer to the same object; the loops and shared
// nodes below depend on it.
QPDFObjectHandle indirect(QPDF& pdf, const std::string& syntax) {
    return pdf.makeIndirectObject(QPDFObjectHandle::parse(syntax));
}

// A /Pages node holding `kids`.
QPDFObjectHandle pagesNode(QPDF& pdf, const std::vector<QPDFObjectHandle>& kids) {
    auto node = indirect(pdf, "<< /Type /Pages >>");
    node.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
    // The count stays 1 however many kids there are. The page listed twice has two kids under this
    // count and still has to pass.
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
    return node;
}

QPDFObjectHandle page(QPDF& pdf) {
    return indirect(pdf, "<< /Type /Page /MediaBox [0 0 10 10] >>");
}

// One page under `levels` /Pages nodes nested one in another.
void nested(QPDF& pdf, std::size_t levels) {
    // Built from the leaf upwards: each pass wraps the tree so far in a new /Pages node, so the
    // last one made becomes the root.
    auto node = page(pdf);
    for (std::size_t level = 0; level < levels; ++level) {
        node = pagesNode(pdf, {node});
    }
    pdf.getRoot().replaceKey("/Pages", node);
}

struct TreeCase {
    std::string name;
    std::function<void(QPDF&)> build;
    std::string refusal; // part of the sentence; empty when the tree passes
};

TEST(DocumentShape, checksThePageTreeWithoutRecursion) {
    const TreeCase cases[] = {
        {"deepest allowed", [](QPDF& pdf) { nested(pdf, DocumentShape::maximumPageTreeDepth); },
         ""},
        {"one level deeper",
         [](QPDF& pdf) { nested(pdf, DocumentShape::maximumPageTreeDepth + 1); }, "nested"},
        {"far deeper", [](QPDF& pdf) { nested(pdf, 20'000); }, "nested"},
        {"kids that loop",
         [](QPDF& pdf) {
             auto inner = pagesNode(pdf, {page(pdf)});
             auto outer = pagesNode(pdf, {inner});
             // The loop can only be closed once both nodes exist. The handle from getKey shares
             // the stored array, so appending changes inner itself and gives outer, inner, outer.
             inner.getKey("/Kids").appendItem(outer);
             pdf.getRoot().replaceKey("/Pages", outer);
         },
         "loops"},
        {"a node that is its own kid",
         [](QPDF& pdf) {
             pdf.getRoot().getKey("/Pages").getKey("/Kids").appendItem(
                 pdf.getRoot().getKey("/Pages"));
         },
         "loops"},
        {"a subtree under two parents",
         [](QPDF& pdf) {
             auto shared = pagesNode(pdf, {page(pdf)});
             // Nothing cycles here, yet reaching the same /Pages node a second time is refused
             // with the same wording as a loop. A repeated leaf page, in the last case, is
             // accepted.
             pdf.getRoot().replaceKey("/Pages", pagesNode(pdf, {shared, shared}));
         },
         "loops"},
        {"a page listed twice",
         [](QPDF& pdf) {
             auto twice = page(pdf);
             pdf.getRoot().replaceKey("/Pages", pagesNode(pdf, {twice, twice}));
         },
         ""},
    };
    for (const auto& c : cases) {
        QPDF pdf;
        pdf.emptyPDF();
        c.build(pdf);
        // An empty refusal needs its own branch, because searching a message for an empty string
        // succeeds on any text.
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(DocumentShape::checkPageTree(pdf)) << c.name;
            continue;
        }
        try {
            DocumentShape::checkPageTree(pdf);
            ADD_FAILURE() << c.name << " passed";
        } catch (const PDFError& error) {
            EXPECT_EQ(error.reason(), PDFError::Reason::damaged) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

// An outline of `count` items below the outline root, each the `link` (/Next or /First) of the
// one before.
std::vector<QPDFObjectHandle> outline(QPDF& pdf, int count, const std::string& link = "/Next") {
    auto root = indirect(pdf, "<< /Type /Outlines >>");
    std::vector<QPDFObjectHandle> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(indirect(pdf, "<< /Title (Item) >>"));
        // The parent is the outline root for every item, even when /First links place the item
        // deeper.
        items.back().replaceKey("/Parent", root);
        if (i > 0) {
            items[static_cast<std::size_t>(i) - 1].replaceKey(link, items.back());
        }
    }
    // Needs a count of at least 1, as front() on an empty vector is undefined.
    root.replaceKey("/First", items.front());
    pdf.getRoot().replaceKey("/Outlines", root);
    return items;
}

TEST(DocumentShape, findsOutlineItemsReachedTwice) {
    const std::pair<std::string, std::function<void(std::vector<QPDFObjectHandle>&)>> loops[] = {
        {"next leads back", [](auto& items) { items[2].replaceKey("/Next", items[0]); }},
        {"next is itself", [](auto& items) { items[1].replaceKey("/Next", items[1]); }},
        {"first leads back", [](auto& items) { items[2].replaceKey("/First", items[0]); }},
        {"a child under two parents",
         [](auto& items) {
             // Item 1 already leads to item 2 through /Next, so item 2 is now reached by three
             // links without any cycle.
             items[0].replaceKey("/First", items[2]);
             items[1].replaceKey("/First", items[2]);
         }},
    };
    for (const auto& [name, close] : loops) {
        QPDF pdf;
        pdf.emptyPDF();
        auto items = outline(pdf, 3);
        // The untouched chain has to pass first, which ties the later throw to the link that close
        // adds.
        EXPECT_NO_THROW(DocumentShape::checkOutline(pdf)) << name;
        close(items);
        EXPECT_THROW(DocumentShape::checkOutline(pdf), PDFError) << name;
    }
}

TEST(DocumentShape, walksLongAndDeepOutlinesAndNone) {
    for (const char* link : {"/Next", "/First"}) {
        QPDF pdf;
        pdf.emptyPDF();
        // A new empty document has no /Outlines entry, and that is accepted.
        EXPECT_NO_THROW(DocumentShape::checkOutline(pdf));
        outline(pdf, 20'000, link);
        EXPECT_NO_THROW(DocumentShape::checkOutline(pdf)) << link;
    }
}

} // namespace
} // namespace pelorin
