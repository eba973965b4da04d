#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <set>

class QPDF;

namespace pelorin::engine {

class KeptPages;

// Makes the navigation of a page copy point only at kept pages: bookmarks that lead to a left-out
// page are dropped (their children move up into their place), as are named destinations and link
// annotations of kept pages that lead there and an opening action that would; page labels are
// removed, since they number the source's pages.
struct NavigationPruning {
    // The link annotations it dropped.
    static std::set<QPDFObjGen> apply(QPDF& document, KeptPages& pages);
};

} // namespace pelorin::engine
