/*
 * Collects the visible link annotations of a page and puts them in reading order. Each annotation
 * that passes isShownLink is read into a PageLink, its target resolved through destinationPage to
 * a page index or its address copied. Links with a rank in the tag order are sorted by that rank;
 * the rest go through inPositionOrder and are appended after them. A malformed rectangle or
 * destination gives an empty value for that link, so the other links of the page are still listed.
 */
#include "core/pdf/PageLinks.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/TagOrder.h"
#include "core/pdf/internal/PageFailure.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace pelorin {

namespace {

constexpr const char* unreadableLinks = "The links of a page of this PDF cannot be read.";
constexpr int hiddenFlags = 2 | 32; // Hidden, NoView

// Anything that is not a finite number becomes 0, because a NaN would break the ordering the sorts
// in inPositionOrder rely on. The clamp keeps sums such as the one for a link's middle finite.
double coordinate(QPDFObjectHandle value) {
    const double read = value.isNumber() ? value.getNumericValue() : 0;
    return std::isfinite(read) ? std::clamp(read, -1e9, 1e9) : 0;
}

PageRect rectOf(QPDFObjectHandle array) {
    if (!array.isArray() || array.getArrayNItems() != 4) {
        return {};
    }
    const double x0 = coordinate(array.getArrayItem(0));
    const double y0 = coordinate(array.getArrayItem(1));
    const double x1 = coordinate(array.getArrayItem(2));
    const double y1 = coordinate(array.getArrayItem(3));
    // A PDF rectangle may name any two opposite corners, so they are put in order here: [100 50 20
    // 80] becomes x0 20, y0 50, x1 100, y1 80. The line grouping depends on y0 not exceeding y1.
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// A named destination: a name in the catalog's /Dests, or a string in its /Names /Dests tree.
QPDFObjectHandle namedDestination(QPDF& objects, QPDFObjectHandle name) {
    auto catalog = objects.getRoot();
    if (name.isName()) {
        auto dests = catalog.getKey("/Dests");
        return dests.isDictionary() ? dests.getKey(name.getName()) : QPDFObjectHandle::newNull();
    }
    auto names = catalog.getKey("/Names");
    auto tree = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
    QPDFObjectHandle found = QPDFObjectHandle::newNull();
    if (tree.isDictionary()) {
        // The false turns off the helper's automatic repair, so looking up a name does not modify
        // a damaged tree. When the name is not there, `found` stays null and pageOf later reports
        // no page.
        QPDFNameTreeObjectHelper(tree, objects, false).findObject(name.getUTF8Value(), found);
    }
    return found;
}

// The page an explicit destination array shows: a page object, or a page index as some
// writers give it.
std::optional<std::size_t> pageOf(QPDF& objects, QPDFObjectHandle destination) {
    if (destination.isDictionary()) {
        destination = destination.getKey("/D"); // a named destination's value may wrap it
    }
    if (!destination.isArray() || destination.getArrayNItems() < 1) {
        return std::nullopt;
    }
    auto target = destination.getArrayItem(0);
    const auto pageCount = objects.getAllPages().size();
    // An integer is taken as a 0-based index. The sign is checked before the cast, since -1 would
    // turn into a huge unsigned value; in a document of 10 pages, 9 is accepted and 10 gives no
    // page.
    if (target.isInteger()) {
        const auto index = target.getIntValue();
        return index >= 0 && static_cast<std::size_t>(index) < pageCount
                   ? std::optional(static_cast<std::size_t>(index))
                   : std::nullopt;
    }
    // Pages are found by object number, which a direct object does not have.
    if (!target.isDictionary() || !target.isIndirect()) {
        return std::nullopt;
    }
    // Caught here and not by failingAs in PageLinks::of, so a link to a missing page loses only
    // its target instead of making all links of the page unreadable.
    try {
        return static_cast<std::size_t>(objects.findPage(target.getObjGen()));
    } catch (const std::runtime_error&) {
        return std::nullopt; // not a page of this document
    }
}

// Names and strings are looked up once; the result goes to pageOf as it is, so a name that leads
// to another name yields no page.
std::optional<std::size_t> destinationPage(QPDF& objects, QPDFObjectHandle destination) {
    if (destination.isName() || destination.isString()) {
        destination = namedDestination(objects, destination);
    }
    return pageOf(objects, destination);
}

PageLink readLink(QPDF& objects, QPDFObjectHandle annotation) {
    PageLink link;
    link.rect = rectOf(annotation.getKey("/Rect"));
    if (auto contents = annotation.getKey("/Contents"); contents.isString()) {
        link.contents = contents.getUTF8Value();
    }
    auto action = annotation.getKey("/A");
    // An action dictionary takes precedence: /Dest is read only when there is none. With an action
    // of a kind other than /URI or /GoTo, both `uri` and `page` stay empty, even if a /Dest is
    // present.
    if (!action.isDictionary()) {
        link.page = destinationPage(objects, annotation.getKey("/Dest"));
        return link;
    }
    auto kind = action.getKey("/S");
    if (kind.isNameAndEquals("/URI")) {
        if (auto uri = action.getKey("/URI"); uri.isString()) {
            // Taken as raw bytes, unlike /Contents: a URI is ASCII and not a PDF text string, so
            // no text decoding applies.
            link.uri = uri.getStringValue();
        }
    } else if (kind.isNameAndEquals("/GoTo")) {
        link.page = destinationPage(objects, action.getKey("/D"));
    }
    return link;
}

bool isShownLink(QPDFObjectHandle annotation) {
    if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Link")) {
        return false;
    }
    auto flags = annotation.getKey("/F");
    // A missing or non-integer /F counts as no flags. A value of 4 shares no bit with the mask and
    // is shown; 6 contains 2 and is left out.
    return !flags.isInteger() || (flags.getIntValue() & hiddenFlags) == 0;
}

} // namespace

void PageLinks::inPositionOrder(std::vector<PageLink>& links) {
    // PDF's y axis points up: the top edge is the larger y.
    std::stable_sort(links.begin(), links.end(),
                     [](const PageLink& a, const PageLink& b) { return a.rect.y1 > b.rect.y1; });
    // Each pass takes the highest remaining link as the top of a line and extends the line up to
    // the first link whose middle is outside its height. With a top link at y 700 to 712, one at
    // 698 to 710 has its middle at 704 and joins; one at 680 to 692 has 686 and starts the next
    // line. The search relies on the sort by top edge above.
    for (auto line = links.begin(); line != links.end();) {
        const PageRect& top = line->rect;
        const auto end = std::find_if(line + 1, links.end(), [&top](const PageLink& link) {
            const double middle = (link.rect.y0 + link.rect.y1) / 2;
            return middle < top.y0 || middle > top.y1;
        });
        // Reorders only the finished line. `top` refers to the element at `line`, which this sort
        // may replace, so it must not be used from here on.
        std::stable_sort(
            line, end, [](const PageLink& a, const PageLink& b) { return a.rect.x0 < b.rect.x0; });
        line = end;
    }
}

std::vector<PageLink> PageLinks::of(PDFDocument& document, std::size_t pageIndex,
                                    const TagOrder& order) {
    auto& objects = document.objects();
    const auto& pages = objects.getAllPages();
    // Checked outside failingAs, so the caller gets std::out_of_range and not the error for
    // unreadable links.
    if (pageIndex >= pages.size()) {
        throw std::out_of_range("page index beyond the document's pages");
    }
    return failingAs(unreadableLinks, [&] {
        std::vector<std::pair<std::size_t, PageLink>> tagged; // place in the tag tree, link
        std::vector<PageLink> placed;
        auto page = pages[pageIndex];
        auto annotations = page.getKey("/Annots");
        if (!annotations.isArray()) {
            return placed;
        }
        const auto count =
            std::min(static_cast<std::size_t>(annotations.getArrayNItems()), maximumAnnotations);
        for (std::size_t index = 0; index < count; ++index) {
            auto annotation = annotations.getArrayItem(static_cast<int>(index));
            if (!isShownLink(annotation)) {
                continue;
            }
            // The tag order is asked by object and generation number, so a direct annotation
            // cannot be ranked and is placed by position, as is every link of an untagged
            // document.
            const auto rank =
                annotation.isIndirect() && order.tagged()
                    ? order.objectRank(annotation.getObjectID(), annotation.getGeneration())
                    : std::nullopt;
            if (rank) {
                tagged.emplace_back(*rank, readLink(objects, annotation));
            } else {
                placed.push_back(readLink(objects, annotation));
            }
        }
        // Stable, so links of equal rank keep their /Annots order.
        std::stable_sort(tagged.begin(), tagged.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        inPositionOrder(placed);
        std::vector<PageLink> links;
        links.reserve(tagged.size() + placed.size());
        for (auto& [rank, link] : tagged) {
            links.push_back(std::move(link));
        }
        links.insert(links.end(), std::make_move_iterator(placed.begin()),
                     std::make_move_iterator(placed.end()));
        return links;
    });
}

} // namespace pelorin
