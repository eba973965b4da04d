#pragma once

#include "core/pdf/internal/MarkedStream.h"
#include "core/pdf/internal/XRefOverrides.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelorin {

struct DocumentEngines;

// The marked copies of the content streams of one page: the page's own content in slot 0, and
// each form XObject in a slot of its own from the moment the page first draws it. A form's copy
// is put in Poppler's place of the form object until this object dies.
class PageStreams {
public:
    PageStreams(DocumentEngines& engines, QPDFObjectHandle page);
    PageStreams(const PageStreams&) = delete;
    PageStreams& operator=(const PageStreams&) = delete;

    const MarkedStream& pageStream() const { return *slots_.front(); }

    // The stream in slot `index`, or null.
    const MarkedStream* slot(std::size_t index) const;

    // Readies the form XObject that `name` (without slash) names in the resources of the stream
    // in slot `invoking`, before the interpreter draws it. Does nothing for an image, an
    // unknown name or a form already readied.
    void prepareForm(std::size_t invoking, const std::string& name);

    // The slot of the readied, tokenized form with this object number; null for any other.
    const MarkedStream* form(int object) const;

    // The interpreter finds the form object `ref` empty from now on.
    void silence(Ref ref);

private:
    QPDFObjectHandle lookUpXObject(std::size_t invoking, const std::string& name) const;
    void addForm(QPDFObjectHandle form, std::size_t invoking);

    DocumentEngines& engines_;
    std::vector<std::unique_ptr<MarkedStream>> slots_;
    std::vector<std::size_t> invokers_; // the slot that first drew each slot's form
    std::unordered_map<int, std::size_t> formSlots_;
    // Declared last, so that it puts Poppler's objects back before the copies they read die.
    XRefOverrides overrides_;
};

} // namespace pelorin
