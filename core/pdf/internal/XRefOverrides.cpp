/*
 * Swaps stream objects in Poppler's cross-reference table for in-memory ones and restores the
 * saved entries on destruction.
 */
#include "core/pdf/internal/XRefOverrides.h"

#include "core/pdf/internal/MemoryStream.h"

#include <Dict.h>
#include <XRef.h>

namespace pelorin {

XRefOverrides::~XRefOverrides() {
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
        XRefEntry* entry = xref_->getEntry(saved->num);
        entry->obj = std::move(saved->previous);
        entry->setFlag(XRefEntry::Updated, saved->wasUpdated);
    }
}

bool XRefOverrides::replace(Ref ref, const std::string& content) {
    if (ref.num <= 0 || ref.num >= xref_->getNumObjects()) {
        return false;
    }
    Object original = xref_->fetch(ref);
    if (!original.isStream()) {
        return false;
    }
    // Works on a copy so the original dictionary keeps its filters; the new content is plain, and
    // a leftover Filter would make Poppler try to decode it.
    Dict* dictionary = original.streamGetDict()->copy(xref_);
    dictionary->remove("Filter");
    dictionary->remove("DecodeParms");
    dictionary->remove("DL");
    // Only the first replacement of a number is saved, so replacing it twice still restores the
    // original object.
    if (savedNums_.insert(ref.num).second) {
        XRefEntry* entry = xref_->getEntry(ref.num);
        saved_.push_back({ref.num, entry->obj.copy(), entry->getFlag(XRefEntry::Updated)});
    }
    Object replacement = memoryStream(content, dictionary);
    xref_->setModifiedObject(&replacement, ref);
    return true;
}

} // namespace pelorin
