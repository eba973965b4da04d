#include "engine/inspect/ContentIds.h"

#include "engine/inspect/Numbers.h"

#include <algorithm>

namespace pelorin::engine::ContentIds {

namespace {

std::string stream(int object, int generation) {
    return Numbers::integer(object) + "." + Numbers::integer(generation);
}

bool fromForm(const OperatorRef& op, const OperatorRef& pageOperator) {
    return !(op == pageOperator);
}

} // namespace

std::string op(const OperatorRef& ref) {
    return stream(ref.stream, ref.generation) + ":" + Numbers::integer(ref.index);
}

std::string place(const OperatorRef& op, const OperatorRef& pageOperator) {
    if (!fromForm(op, pageOperator)) {
        return ContentIds::op(op);
    }
    return ContentIds::op(pageOperator) + "/" + ContentIds::op(op);
}

std::string span(const OperatorRef& firstOp, const OperatorRef& firstPage,
                 const OperatorRef& lastOp, const OperatorRef& lastPage) {
    const auto first = place(firstOp, firstPage);
    if (firstOp == lastOp && firstPage == lastPage) {
        return first;
    }
    const bool sameStream =
        firstOp.stream == lastOp.stream && firstOp.generation == lastOp.generation &&
        (fromForm(firstOp, firstPage) ? fromForm(lastOp, lastPage) && firstPage == lastPage
                                      : !fromForm(lastOp, lastPage));
    return first + ".." + (sameStream ? Numbers::integer(lastOp.index) : place(lastOp, lastPage));
}

std::string annotation(std::string_view ref) {
    std::string id(ref);
    std::replace(id.begin(), id.end(), ' ', '.');
    return id;
}

std::string font(const std::string& objectRef, const OperatorRef& selectedIn,
                 const std::string& resourceName) {
    if (!objectRef.empty()) {
        return objectRef;
    }
    return Numbers::integer(selectedIn.stream) + " " + Numbers::integer(selectedIn.generation) +
           " /" + resourceName;
}

std::string UniqueIds::take(std::string id) {
    if (taken_.insert(id).second) {
        return id;
    }
    for (std::int64_t n = 2;; ++n) {
        auto candidate = id + "#" + Numbers::integer(n);
        if (taken_.insert(candidate).second) {
            return candidate;
        }
    }
}

} // namespace pelorin::engine::ContentIds
