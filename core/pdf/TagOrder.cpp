/*
 * Walks the tag tree once and numbers the marked-content sequences and objects its elements reach,
 * then answers lookups from two maps. The walk keeps its own stack of frames instead of recursing,
 * each frame remembering the next kid and the page in force. Both maps share one count, so places
 * from rank and objectRank can be compared with each other.
 */
#include "core/pdf/TagOrder.h"

#include "core/pdf/PDFDocument.h"
#include "core/pdf/internal/PageFailure.h"

#include <qpdf/QPDF.hh>

#include <set>
#include <vector>

namespace pelorin {

namespace {

constexpr const char* unreadableTags = "The tags of this PDF cannot be read.";

// One open /K: the kids of an element (or of the tree root) still to be looked at.
struct Frame {
    QPDFObjectHandle kids;
    int count = 0;
    int next = 0;
    QPDFObjectHandle page; // the /Pg in force
    bool element = false;  // the kids are an element's, not the tree root's
};

// /K may be an array, a single kid or absent: the count is then the array's length, 1 or 0, and
// read() takes a single kid from `kids` itself.
Frame frameOf(QPDFObjectHandle holder, QPDFObjectHandle page, bool element) {
    auto kids = holder.getKey("/K");
    const int count = kids.isArray() ? kids.getArrayNItems() : (kids.isNull() ? 0 : 1);
    return {kids, count, 0, page, element};
}

// A null holder, as for a bare MCID, falls through to the inherited page.
QPDFObjectHandle pageOf(QPDFObjectHandle holder, QPDFObjectHandle inherited) {
    auto page = holder.isDictionary() ? holder.getKey("/Pg") : QPDFObjectHandle::newNull();
    return page.isDictionary() ? page : inherited;
}

bool isObjectReference(QPDFObjectHandle kid) {
    return kid.getKey("/Type").isNameAndEquals("/OBJR");
}

// A dictionary without /Type still counts when it has an /MCID, unless /S marks it as a structure
// element.
bool isMarkedContentReference(QPDFObjectHandle kid) {
    auto type = kid.getKey("/Type");
    return type.isNameAndEquals("/MCR") ||
           (type.isNull() && kid.hasKey("/MCID") && !kid.hasKey("/S"));
}

} // namespace

TagOrder TagOrder::read(PDFDocument& document) {
    return failingAs(unreadableTags, [&] {
        TagOrder order;
        auto root = document.objects().getRoot().getKey("/StructTreeRoot");
        if (!root.isDictionary()) {
            return order;
        }
        order.tagged_ = true;
        std::vector<Frame> frames{frameOf(root, QPDFObjectHandle::newNull(), false)};
        std::set<QPDFObjGen> walked;
        std::size_t kidsSeen = 0;
        // Every kid entry counts towards the limit, also those that get no place. On reaching it,
        // the walk ends and the places given so far are kept.
        while (!frames.empty() && kidsSeen < maximumKids) {
            Frame& frame = frames.back();
            if (frame.next >= frame.count) {
                frames.pop_back();
                continue;
            }
            ++kidsSeen;
            auto kid = frame.kids.isArray() ? frame.kids.getArrayItem(frame.next) : frame.kids;
            // Advancing comes before any push, since push_back may move the frames and leave
            // `frame` dangling; after a push the loop starts over at once.
            ++frame.next;
            QPDFObjectHandle mcid;
            QPDFObjectHandle reference = QPDFObjectHandle::newNull();
            // Places are counted across content and objects, so the two interleave.
            const std::size_t next = order.ranks_.size() + order.objectRanks_.size();
            if (kid.isDictionary() && isObjectReference(kid)) {
                auto object = kid.getKey("/Obj");
                // Only an indirect object has a number to be looked up by.
                if (frame.element && object.isIndirect()) {
                    order.objectRanks_.try_emplace({object.getObjectID(), object.getGeneration()},
                                                   next);
                }
                continue;
            }
            if (kid.isInteger()) {
                mcid = kid;
            } else if (kid.isDictionary() && isMarkedContentReference(kid)) {
                mcid = kid.getKey("/MCID");
                reference = kid;
            } else if (kid.isDictionary() && kid.getKey("/S").isName()) {
                // Only an indirect element can be referred to from several places or from below
                // itself, so direct ones need no record.
                const bool again = kid.isIndirect() && !walked.insert(kid.getObjGen()).second;
                // The root's frame takes one slot, so 512 elements can be open at once. A deeper
                // element is passed over with its kids, while its siblings are still read.
                if (!again && static_cast<int>(frames.size()) <= maximumDepth) {
                    frames.push_back(frameOf(kid, pageOf(kid, frame.page), true));
                }
                continue;
            }
            if (!frame.element || !mcid.isInteger()) {
                continue; // an object reference, or content claimed by no element
            }
            // The reference's own /Pg wins over the page inherited from the elements above. The
            // page must be indirect, because its object number is part of the key.
            auto page = pageOf(reference, frame.page);
            if (!page.isDictionary() || !page.isIndirect()) {
                continue;
            }
            auto stream =
                reference.isDictionary() ? reference.getKey("/Stm") : QPDFObjectHandle::newNull();
            const int pageObject = page.getObjectID();
            // Without a usable /Stm the sequence lies in the page's own content, which is written
            // as the page's number in both places of the key.
            const int streamObject =
                stream.isStream() && stream.isIndirect() ? stream.getObjectID() : pageObject;
            order.ranks_.try_emplace({pageObject, streamObject, mcid.getIntValue()}, next);
        }
        return order;
    });
}

std::optional<std::size_t> TagOrder::objectRank(int object, int generation) const {
    const auto found = objectRanks_.find({object, generation});
    if (found == objectRanks_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::size_t> TagOrder::rank(const PageContent& page, int entry) const {
    const auto& entries = page.markedContent;
    const auto at = [&](int index) -> const MarkedContentEntry* {
        return index >= 0 && static_cast<std::size_t>(index) < entries.size()
                   ? &entries[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    // `entry` may be -1 or out of range, and so may the owner; both end as a null holder and no
    // rank.
    const auto* inner = at(entry);
    const auto* holder = inner != nullptr ? at(inner->mcidOwner) : nullptr;
    if (holder == nullptr || !holder->mcid) {
        return std::nullopt;
    }
    // For page object 12, form 30 and MCID 4 the key (12, 30, 4) is tried first, then (12, 12, 4).
    // Content of the page itself already has the second form, so it is looked up once.
    auto found = ranks_.find({page.pageObject, holder->op.stream, *holder->mcid});
    if (found == ranks_.end() && holder->op.stream != page.pageObject) {
        found = ranks_.find({page.pageObject, page.pageObject, *holder->mcid});
    }
    if (found == ranks_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace pelorin
