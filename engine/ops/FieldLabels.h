#pragma once

#include "core/model/PDFContentItem.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// The label each form field of a proposed tag structure is read after, so that a screen reader
// meets every field right after the text that says what it asks for, not all fields after all
// the page's text.
//
// A field's label is the nearest text block of its page that ends before the field on the
// field's own line (its height holds the field's middle), or else the nearest block above the
// field that overlaps it across, at most two field heights and a line above it. A field with
// neither keeps its place after the page's text.
class FieldLabels {
public:
    explicit FieldLabels(const std::vector<PDFContentItem>& items);

    // The fields whose label is the item `id`, in the order listed.
    const std::vector<const PDFContentItem*>& after(const std::string& id) const;

    // The form field item `id` has a label and is read after it.
    bool labelled(const std::string& id) const { return labelled_.contains(id); }

private:
    std::map<std::string, std::vector<const PDFContentItem*>> fields_; // by label id
    std::set<std::string> labelled_;
};

} // namespace pelorin::engine
