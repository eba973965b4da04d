#pragma once

#include <Object.h>

#include <string>
#include <unordered_set>
#include <vector>

class XRef;

namespace pelorin {

// Makes Poppler read chosen stream objects with other content, for as long as this object
// lives; the document's bytes are never touched. The content strings handed in must outlive
// this object.
class XRefOverrides {
public:
    explicit XRefOverrides(XRef* xref) : xref_(xref) {}
    ~XRefOverrides(); // puts every replaced object back as it was
    XRefOverrides(const XRefOverrides&) = delete;
    XRefOverrides& operator=(const XRefOverrides&) = delete;

    // The stream object `ref` reads as unfiltered `content`, its other dictionary entries
    // kept. False when Poppler has no stream object `ref`.
    bool replace(Ref ref, const std::string& content);

private:
    struct Saved {
        int num;
        Object previous;
        bool wasUpdated;
    };

    XRef* xref_;
    std::vector<Saved> saved_;
    std::unordered_set<int> savedNums_;
};

} // namespace pelorin
