#include "engine/inspect/RepairBarriers.h"

namespace pelorin::engine {

std::vector<std::string> RepairBarriers::sentences() const {
    std::vector<std::string> list;
    if (encrypted) {
        list.emplace_back("This PDF is encrypted. Save an unencrypted copy from the application "
                          "that made it, then open that copy.");
    }
    if (signedDocument) {
        list.emplace_back("This PDF is digitally signed, and any repair would break its "
                          "signature.");
    }
    if (xfa) {
        list.emplace_back("This PDF holds an XFA form, which a repair would lose.");
    }
    if (damaged) {
        list.emplace_back("This PDF is damaged, and a repair could lose content. Save a new copy "
                          "from the application that made it, then open that copy.");
    }
    return list;
}

} // namespace pelorin::engine
