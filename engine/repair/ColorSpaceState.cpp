/*
 * Follows the fill and stroke colour spaces through a content stream, with one level for each open
 * q. The space kept is the one the original content selected; the displaced flag says that an edit
 * has since put DeviceRGB in its place in the written content. The caller passes operators to
 * follow in content order, calls displace after following one it replaced, and asks reselect
 * before copying an unedited one.
 */
#include "engine/repair/ColorSpaceState.h"

#include "core/base/LocalError.h"

#include <cctype>
#include <map>

namespace pelorin::engine {

namespace {

// The device space that an operator setting a colour directly selects.
const std::map<std::string, std::string, std::less<>> deviceSpaces = {
    {"g", "/DeviceGray"}, {"G", "/DeviceGray"}, {"rg", "/DeviceRGB"},
    {"RG", "/DeviceRGB"}, {"k", "/DeviceCMYK"}, {"K", "/DeviceCMYK"},
};

bool selects(const std::string& op) {
    return op == "cs" || op == "CS";
}

bool setsInSpace(const std::string& op) {
    return op == "sc" || op == "scn" || op == "SC" || op == "SCN";
}

std::string selectedSpace(const ParsedOperator& op) {
    // A cs without a name as its first operand yields an empty string, the mark for an unknown
    // space.
    auto operand = op.operands.empty() ? QPDFObjectHandle() : op.operands.front();
    return operand.isName() ? operand.getName() : std::string();
}

} // namespace

ColorSpaceState::ColorSpaceState(std::string initial)
    : levels_{Level{{initial, false}, {initial, false}}} {}

// PDF writes stroke colour operators in capitals (G, RG, SCN) and fill operators in small letters,
// so the first letter decides.
bool ColorSpaceState::strokes(const std::string& op) {
    return !op.empty() && std::isupper(static_cast<unsigned char>(op.front())) != 0;
}

ColorSpaceState::Side& ColorSpaceState::sideOf(const std::string& op) {
    return strokes(op) ? levels_.back().stroke : levels_.back().fill;
}

const ColorSpaceState::Side& ColorSpaceState::sideOf(const std::string& op) const {
    return strokes(op) ? levels_.back().stroke : levels_.back().fill;
}

std::string ColorSpaceState::spaceOf(const ParsedOperator& op) const {
    if (selects(op.name)) {
        return selectedSpace(op);
    }
    if (const auto device = deviceSpaces.find(op.name); device != deviceSpaces.end()) {
        return device->second;
    }
    return sideOf(op.name).space;
}

void ColorSpaceState::follow(const ParsedOperator& op) {
    if (op.name == "q") {
        // The copy carries the displaced flags along. After the matching Q the outer flags are
        // back, just as the viewer gets back the outer colour space.
        levels_.push_back(levels_.back());
    } else if (op.name == "Q") {
        // An unbalanced Q is ignored, as viewers ignore it.
        if (levels_.size() > 1) {
            levels_.pop_back();
        }
    } else if (selects(op.name) || deviceSpaces.contains(op.name)) {
        // The content selects a space itself here, so an earlier displacement no longer matters.
        sideOf(op.name) = Side{spaceOf(op), false};
    }
}

void ColorSpaceState::displace(const ParsedOperator& op) {
    sideOf(op.name).displaced = true;
}

std::string ColorSpaceState::reselect(const ParsedOperator& op, const std::string& unsafe) {
    // Operators such as g or cs bring their own space with them; only the sc family depends on the
    // one selected before.
    if (!setsInSpace(op.name) || !sideOf(op.name).displaced) {
        return {};
    }
    auto& side = sideOf(op.name);
    if (side.space.empty()) {
        throw LocalError(unsafe);
    }
    // The caller now writes the selection, so a second sc in the same space gets no further cs.
    side.displaced = false;
    return side.space;
}

} // namespace pelorin::engine
