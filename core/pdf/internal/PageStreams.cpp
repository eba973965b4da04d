#include "core/pdf/internal/PageStreams.h"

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

template <typename Decode>
MarkedStream markedCopy(QPDFObjGen id, Decode decode, QPDFObjectHandle resources,
                        const std::string& stem) {
    std::string content;
    try {
        content = decode();
    } catch (const std::exception&) {
        return MarkedStream::unindexed(id, resources);
    }
    return MarkedStream::build(id, content, resources, stem);
}

} // namespace

PageStreams::PageStreams(DocumentEngines& engines, QPDFObjectHandle page)
    : engines_(engines), overrides_(engines.interpreter->getXRef()) {
    auto resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
    slots_.push_back(std::make_unique<MarkedStream>(markedCopy(
        page.getObjGen(), [&] { return ContentTokenizer::pageContent(page); }, resources,
        markerStem(engines.markerPrefix, 0))));
    invokers_.push_back(0);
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
        auto xobject = lookUpXObject(invoking, name);
        if (xobject.isStream() && xobject.getDict().getKey("/Subtype").isNameAndEquals("/Form") &&
            xobject.getObjectID() > 0 && !formSlots_.contains(xobject.getObjectID())) {
            addForm(xobject, invoking);
        }
    } catch (const std::exception&) {
        // A form whose objects qpdf cannot read is interpreted without operator ids.
    }
}

void PageStreams::silence(Ref ref) {
    static const std::string nothing;
    overrides_.replace(ref, nothing);
}

// Poppler looks a name up in the resources of the stream being drawn and then in those of the
// streams that drew it; so does this.
QPDFObjectHandle PageStreams::lookUpXObject(std::size_t invoking, const std::string& name) const {
    for (auto index = invoking;; index = invokers_[index]) {
        auto found = entry(entry(slots_[index]->resources, "/XObject"), "/" + name);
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
        objGen, [&] { return ContentTokenizer::formContent(form); }, resources,
        markerStem(engines_.markerPrefix, index))));
    invokers_.push_back(invoking);
    formSlots_[objGen.getObj()] = index;
    auto& stream = *slots_.back();
    if (stream.indexed && !overrides_.replace({objGen.getObj(), objGen.getGen()}, stream.content)) {
        stream.indexed = false;
    }
}

} // namespace pelorin
