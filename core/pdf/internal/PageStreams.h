#pragma once

#include "core/pdf/internal/MarkedStream.h"
#include "core/pdf/internal/XRefOverrides.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelorin {

struct ContentLimits;
struct DocumentEngines;

// The marked copies of the content streams of one page: the page's own content in slot 0, and
// each form XObject in a slot of its own from the moment the page first draws it. A form's copy
// is put in Poppler's place of the form object until this object dies. All the streams together
// stay within the limits' decoded bytes and followed operators: a stream that would pass them
// is not interpreted at all, and overLimit() tells.
class PageStreams {
public:
    PageStreams(DocumentEngines& engines, QPDFObjectHandle page, const ContentLimits& limits);
    PageStreams(const PageStreams&) = delete;
    PageStreams& operator=(const PageStreams&) = delete;

    const MarkedStream& pageStream() const { return *slots_.front(); }

    // The stream in slot `index`, or null.
    const MarkedStream* slot(std::size_t index) const;

    // Readies the form XObject that `name` (without slash) names in the resources of the stream
    // in slot `invoking`, before the interpreter draws it. Does nothing for an image, an
    // unknown name or a form already readied.
    void prepareForm(std::size_t invoking, const std::string& name);

    // Readies the group XObject of the soft mask that the graphics state parameter dictionary
    // `name` (without slash) sets, named in the resources of the stream in slot `invoking`, before
    // the interpreter draws it; the same for a group readied before. Null when the dictionary
    // sets no soft mask with a group, or the group could not be tokenized.
    const MarkedStream* prepareSoftMask(std::size_t invoking, const std::string& name);

    // The slot of the readied, tokenized form with this object number; null for any other.
    const MarkedStream* form(int object) const;

    // The interpreter finds the form object `ref` empty from now on.
    void silence(Ref ref);

    // A stream of the page passed the limits, so part of the page's content is left out.
    bool overLimit() const { return overLimit_; }

private:
    // The marked copy of the stream that `decode` reads within the bytes it is given.
    MarkedStream markedCopy(QPDFObjGen id, const std::function<std::string(std::size_t)>& decode,
                            QPDFObjectHandle resources, std::size_t slot);
    // The resource `name` of `category` ("/XObject", "/ExtGState") for the stream in slot
    // `invoking`.
    QPDFObjectHandle lookUp(std::size_t invoking, const std::string& category,
                            const std::string& name) const;
    void addForm(QPDFObjectHandle form, std::size_t invoking);

    DocumentEngines& engines_;
    std::vector<std::unique_ptr<MarkedStream>> slots_;
    std::vector<std::size_t> invokers_; // the slot that first drew each slot's form
    std::unordered_map<int, std::size_t> formSlots_;
    std::size_t bytesLeft_;
    std::size_t operatorsLeft_;
    bool overLimit_ = false;
    // Declared last, so that it puts Poppler's objects back before the copies they read die.
    XRefOverrides overrides_;
};

} // namespace pelorin
