#include "core/pdf/internal/PageStreams.h"

#include "core/pdf/ContentCollector.h"
#include "core/pdf/internal/DocumentEngines.h"

#include <PDFDoc.h>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <charconv>
#include <exception>

namespace pelorin {

namespace {

QPDFObjectHandle entry(QPDFObjectHandle dictionary, const std::string& key) {
    return dictionary.isDictionary() ? dictionary.getKey(key) : QPDFObjectHandle::newNull();
}

std::string markerStem(const std::string& prefix, std::size_t slot) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, slot).ptr;
    return prefix + std::string(digits, end) + ".";
}

} // namespace

PageStreams::PageStreams(DocumentEngines& engines, QPDFObjectHandle page,
                         const ContentLimits& limits)
    : engines_(engines), bytesLeft_(limits.maxContentBytes),
      operatorsLeft_(limits.maxFollowedOperators), overrides_(engines.interpreter->getXRef()) {
    auto resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
    slots_.push_back(std::make_unique<MarkedStream>(markedCopy(
        page.getObjGen(),
        [&](std::size_t limit) { return ContentTokenizer::pageContent(page, limit); }, resources,
        0)));
    invokers_.push_back(0);
}

MarkedStream PageStreams::markedCopy(QPDFObjGen id,
                                     const std::function<std::string(std::size_t)>& decode,
                                     QPDFObjectHandle resources, std::size_t slot) {
    try {
        const auto content = decode(bytesLeft_);
        auto stream = MarkedStream::build(id, content, resources,
                                          markerStem(engines_.markerPrefix, slot), operatorsLeft_);
        bytesLeft_ -= content.size();
        operatorsLeft_ -= stream.operators.size();
        return stream;
    } catch (const ContentTooLarge&) {
        overLimit_ = true;
        auto stream = MarkedStream::unindexed(id, resources);
        stream.overLimit = true;
        return stream;
    } catch (const std::exception&) {
        // Content qpdf cannot decode is interpreted without operator ids.
    }
    return MarkedStream::unindexed(id, resources);
}

const MarkedStream* PageStreams::slot(std::size_t index) const {
    return index < slots_.size() ? slots_[index].get() : nullptr;
}

const MarkedStream* PageStreams::form(int object) const {
    auto found = formSlots_.find(object);
    if (found == formSlots_.end() || !slots_[found->second]->indexed) {
        return nullptr;
    }
    return slots_[found->second].get();
}

void PageStreams::prepareForm(std::size_t invoking, const std::string& name) {
    if (invoking >= slots_.size()) {
        return;
    }
    try {
        auto xobject = lookUp(invoking, "/XObject", name);
        if (xobject.isStream() && xobject.getDict().getKey("/Subtype").isNameAndEquals("/Form") &&
            xobject.getObjectID() > 0 && !formSlots_.contains(xobject.getObjectID())) {
            addForm(xobject, invoking);
        }
    } catch (const std::exception&) {
        // A form whose objects qpdf cannot read is interpreted without operator ids.
    }
}

// The interpreter draws the group of a soft mask (ISO 32000-1, 11.6.5.2) as a form, whatever its
// /Subtype says.
const MarkedStream* PageStreams::prepareSoftMask(std::size_t invoking, const std::string& name) {
    if (invoking >= slots_.size()) {
        return nullptr;
    }
    try {
        auto group = entry(entry(lookUp(invoking, "/ExtGState", name), "/SMask"), "/G");
        if (!group.isStream() || group.getObjectID() <= 0) {
            return nullptr;
        }
        if (!formSlots_.contains(group.getObjectID())) {
            addForm(group, invoking);
        }
        return form(group.getObjectID());
    } catch (const std::exception&) {
        return nullptr; // a group whose objects qpdf cannot read is drawn unmarked
    }
}

void PageStreams::silence(Ref ref) {
    static const std::string nothing;
    overrides_.replace(ref, nothing);
}

// Poppler looks a name up in the resources of the stream being drawn and then in those of the
// streams that drew it; so does this.
QPDFObjectHandle PageStreams::lookUp(std::size_t invoking, const std::string& category,
                                     const std::string& name) const {
    for (auto index = invoking;; index = invokers_[index]) {
        auto found = entry(entry(slots_[index]->resources, category), "/" + name);
        if (!found.isNull() || index == 0) {
            return found;
        }
    }
}

void PageStreams::addForm(QPDFObjectHandle form, std::size_t invoking) {
    auto resources = form.getDict().getKey("/Resources");
    if (!resources.isDictionary()) {
        resources = slots_[invoking]->resources;
    }
    const auto objGen = form.getObjGen();
    const auto index = slots_.size();
    slots_.push_back(std::make_unique<MarkedStream>(markedCopy(
        objGen, [&](std::size_t limit) { return ContentTokenizer::formContent(form, limit); },
        resources, index)));
    invokers_.push_back(invoking);
    formSlots_[objGen.getObj()] = index;
    auto& stream = *slots_.back();
    if (stream.overLimit) {
        silence({objGen.getObj(), objGen.getGen()}); // too large to be interpreted at all
    } else if (stream.indexed &&
               !overrides_.replace({objGen.getObj(), objGen.getGen()}, stream.content)) {
        stream.indexed = false;
    }
}

} // namespace pelorin
