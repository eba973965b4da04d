#include "core/pdf/internal/CollectorDevice.h"

#include "core/base/PdfText.h"

#include <GfxState.h>
#include <goo/GooString.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace pelorin {

CollectorDevice::CollectorDevice(PageContent& content, const ContentLimits& limits,
                                 PageStreams& streams, const std::string& markerPrefix)
    : content_(content), limits_(limits), streams_(streams), markerPrefix_(markerPrefix),
      recorder_(content, limits.maxRecords) {
    const auto& page = streams.pageStream();
    context_.op = {page.id.getObj(), page.id.getGen(), -1};
    context_.pageOperator = context_.op;
    context_.textObject = context_.op;
    context_.indexed = page.indexed;
    if (!page.indexed) {
        enterUnindexed(context_.op);
    }
    spend(page.operatorCount, 0);
}

bool CollectorDevice::budgetSpent(void* device) {
    return static_cast<CollectorDevice*>(device)->budgetSpent_;
}

void CollectorDevice::spend(std::size_t operators, std::size_t formDraws) {
    operatorsSpent_ += operators;
    formDraws_ += formDraws;
    if (operatorsSpent_ > limits_.maxOperators || formDraws_ > limits_.maxFormDraws) {
        budgetSpent_ = true;
        content_.truncated = true;
    }
}

OperatorContext CollectorDevice::context() const {
    auto current = context_;
    current.markedContent = marked_.empty() ? -1 : marked_.back();
    current.fillSetting = setters_.fill;
    current.strokeSetting = setters_.stroke;
    return current;
}

// Content is recorded only where the collector knows what produced it: after the marker of an
// operator of the right kind, or anywhere in a stream without markers, and never inside a soft
// mask, which paints nothing of its own on the page.
bool CollectorDevice::follows(std::initializer_list<OperatorKind> kinds) const {
    if (budgetSpent_ || masks_ > 0 || frames_.size() > limits_.maxFormDepth) {
        return false;
    }
    if (!context_.indexed) {
        return true;
    }
    return op_ != nullptr && std::find(kinds.begin(), kinds.end(), op_->kind) != kinds.end();
}

bool CollectorDevice::following(OperatorKind kind) const {
    return context_.indexed && op_ != nullptr && op_->kind == kind;
}

void CollectorDevice::startPage(int, GfxState* state, XRef*) {
    recorder_.setBaseTransform(state->getCTM());
}

void CollectorDevice::saveState(GfxState*) {
    savedSetters_.push_back(setters_);
}

void CollectorDevice::restoreState(GfxState*) {
    if (!savedSetters_.empty()) {
        setters_ = savedSetters_.back();
        savedSetters_.pop_back();
    }
}

void CollectorDevice::colorUpdated(GfxState* state, bool stroke) {
    int& setter = stroke ? setters_.stroke : setters_.fill;
    if (!context_.indexed) {
        setter = -1; // set by content without operator ids
    } else if (following(OperatorKind::setColor) && op_->stroke == stroke && pendingSetting_ >= 0) {
        recorder_.resolveColorSetting(pendingSetting_, state);
        setter = pendingSetting_;
    }
}

void CollectorDevice::updateFillColor(GfxState* state) {
    colorUpdated(state, false);
}

void CollectorDevice::updateStrokeColor(GfxState* state) {
    colorUpdated(state, true);
}

bool CollectorDevice::parseMarker(const char* name, std::size_t& slot, std::size_t& entry) const {
    std::string_view text(name);
    if (!text.starts_with(markerPrefix_)) {
        return false;
    }
    text.remove_prefix(markerPrefix_.size());
    const char* end = text.data() + text.size();
    auto [afterSlot, slotError] = std::from_chars(text.data(), end, slot);
    if (slotError != std::errc() || afterSlot == end || *afterSlot != '.') {
        return false;
    }
    auto [afterEntry, entryError] = std::from_chars(afterSlot + 1, end, entry);
    return entryError == std::errc() && afterEntry == end;
}

void CollectorDevice::markPoint(const char* name) {
    std::size_t slot = 0;
    std::size_t entry = 0;
    if (budgetSpent_ || frames_.size() > limits_.maxFormDepth || name == nullptr ||
        !parseMarker(name, slot, entry)) {
        return;
    }
    const MarkedStream* stream = streams_.slot(slot);
    if (stream == nullptr || entry >= stream->operators.size()) {
        return;
    }
    if (masks_ > 0) {
        prepareDrawn(stream->operators[entry], slot); // the rest of a mask's content is not kept
    } else {
        enterOperator(*stream, slot, entry);
    }
}

void CollectorDevice::markPoint(const char*, Dict*) {}

void CollectorDevice::enterOperator(const MarkedStream& stream, std::size_t slot,
                                    std::size_t entry) {
    op_ = &stream.operators[entry];
    slot_ = slot;
    ++context_.execution;
    context_.indexed = true;
    context_.op = {stream.id.getObj(), stream.id.getGen(), static_cast<std::int64_t>(op_->index)};
    if (frames_.empty()) {
        context_.pageOperator = context_.op;
    }
    pendingSetting_ = -1;
    recorder_.beginRun();
    switch (op_->kind) {
    case OperatorKind::beginMarked:
        pushMarked();
        break;
    case OperatorKind::endMarked:
        popMarked();
        break;
    case OperatorKind::setColor:
        pendingSetting_ = recorder_.colorSetting(*op_, context());
        break;
    case OperatorKind::xobject:
    case OperatorKind::graphicsState:
        prepareDrawn(*op_, slot_);
        break;
    case OperatorKind::beginText:
        context_.textObject = context_.op;
        break;
    case OperatorKind::endText:
        context_.textObject = {context_.op.stream, context_.op.generation, -1};
        break;
    default:
        break;
    }
}

// Readies what the operator draws before the interpreter executes it: the form XObject of a Do,
// or the group of the soft mask a gs sets, which is drawn, and counted, at each gs that sets it.
void CollectorDevice::prepareDrawn(const TrackedOperator& op, std::size_t slot) {
    if (op.kind == OperatorKind::xobject) {
        streams_.prepareForm(slot, op.nameOperand);
    } else if (op.kind == OperatorKind::graphicsState) {
        if (const auto* mask = streams_.prepareSoftMask(slot, op.nameOperand)) {
            spend(mask->operatorCount, 1);
        }
    }
}

void CollectorDevice::enterUnindexed(OperatorRef stream) {
    op_ = nullptr;
    context_.indexed = false;
    context_.op = stream;
    context_.textObject = stream;
    if (frames_.empty()) {
        context_.pageOperator = stream;
    }
    if (unindexed_.insert(stream.stream).second) {
        content_.unindexedStreams.push_back(stream.stream);
    }
}

void CollectorDevice::pushMarked() {
    if (marked_.size() >= limits_.maxMarkedDepth ||
        content_.markedContent.size() >= limits_.maxRecords) {
        ++markedOverflow_;
        content_.truncated = true;
        return;
    }
    MarkedContentEntry entry;
    entry.tag = PdfText::nameText(op_->nameOperand);
    entry.mcid = op_->mcid;
    entry.actualText = op_->actualText;
    entry.op = context_.op;
    entry.parent = marked_.empty() ? -1 : marked_.back();
    const auto index = static_cast<int>(content_.markedContent.size());
    const MarkedContentEntry* parent =
        entry.parent < 0 ? nullptr
                         : &content_.markedContent[static_cast<std::size_t>(entry.parent)];
    entry.mcidOwner = entry.mcid ? index : (parent != nullptr ? parent->mcidOwner : -1);
    entry.artifact = entry.tag == "Artifact" || (parent != nullptr && parent->artifact);
    content_.markedContent.push_back(std::move(entry));
    marked_.push_back(index);
}

// An EMC closes the innermost sequence opened in the same stream; a stray one in a form XObject
// cannot close a sequence of the content that drew the form.
void CollectorDevice::popMarked() {
    const std::size_t depthFloor = frames_.empty() ? 0 : frames_.back().markedDepth;
    const std::size_t overflowFloor = frames_.empty() ? 0 : frames_.back().markedOverflow;
    if (markedOverflow_ > overflowFloor) {
        --markedOverflow_;
    } else if (marked_.size() > depthFloor) {
        marked_.pop_back();
    }
}

void CollectorDevice::beginForm(Ref id) {
    frames_.push_back({op_, context_, slot_, marked_.size(), markedOverflow_});
    if (budgetSpent_) {
        streams_.silence(id); // later draws of this form find it empty
        return;
    }
    if (frames_.size() > limits_.maxFormDepth) {
        content_.truncated = true;
        return;
    }
    const MarkedStream* form = streams_.form(id.num);
    spend(form != nullptr ? form->operatorCount : 1, 1);
    if (form != nullptr) {
        op_ = nullptr;
        context_.indexed = true;
        context_.op = {id.num, id.gen, -1};
        context_.textObject = context_.op;
    } else if (masks_ == 0) {
        const auto drawnBy = frames_.back().context.op;
        enterUnindexed({id.num, id.gen, -1});
        auto& draws = content_.unindexedDraws;
        if (std::find(draws.begin(), draws.end(), drawnBy) == draws.end()) {
            draws.push_back(drawnBy);
        }
    }
}

void CollectorDevice::endForm(Ref) {
    if (frames_.empty()) {
        return;
    }
    const auto& frame = frames_.back();
    op_ = frame.op;
    const auto execution = context_.execution;
    context_ = frame.context;
    context_.execution = execution;
    slot_ = frame.slot;
    marked_.resize(std::min(marked_.size(), frame.markedDepth));
    markedOverflow_ = frame.markedOverflow;
    frames_.pop_back();
}

void CollectorDevice::beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool,
                                             bool forSoftMask) {
    groups_.push_back(forSoftMask);
    masks_ += forSoftMask ? 1 : 0;
}

void CollectorDevice::endTransparencyGroup(GfxState*) {
    if (!groups_.empty()) {
        masks_ -= groups_.back() ? 1 : 0;
        groups_.pop_back();
    }
}

void CollectorDevice::beginStringOp(GfxState*) {
    recorder_.beginRun();
}

void CollectorDevice::beginString(GfxState*, const GooString* s) {
    shown_.assign(s->c_str(), static_cast<std::size_t>(s->getLength()));
    shownAt_ = 0;
}

// The character code of the next glyph: its `codeBytes` bytes of the shown string, big-endian;
// `decoded` (what Poppler gives) when the string has no such bytes left.
CharCode CollectorDevice::shownCode(CharCode decoded, int codeBytes) {
    const auto bytes = static_cast<std::size_t>(std::clamp(codeBytes, 1, 4));
    if (shownAt_ > shown_.size() || shown_.size() - shownAt_ < bytes) {
        return decoded;
    }
    CharCode code = 0;
    for (std::size_t at = 0; at < bytes; ++at) {
        code = (code << 8) | static_cast<unsigned char>(shown_[shownAt_ + at]);
    }
    shownAt_ += bytes;
    return code;
}

void CollectorDevice::drawChar(GfxState* state, double x, double y, double dx, double dy, double,
                               double, CharCode code, int codeBytes, const Unicode* unicode,
                               int unicodeLength) {
    const auto shown = shownCode(code, codeBytes);
    if (follows({OperatorKind::showText})) {
        recorder_.glyph(state, context(), x, y, dx, dy, shown, codeBytes, unicode, unicodeLength);
    }
}

void CollectorDevice::stroke(GfxState* state) {
    if (follows({OperatorKind::paintPath})) {
        recorder_.path(state, context(), {.fill = false, .stroke = true, .evenOdd = false});
    }
}

void CollectorDevice::fill(GfxState* state) {
    if (follows({OperatorKind::paintPath})) {
        recorder_.path(state, context(), {.fill = true, .stroke = false, .evenOdd = false});
    }
}

void CollectorDevice::eoFill(GfxState* state) {
    if (follows({OperatorKind::paintPath})) {
        recorder_.path(state, context(), {.fill = true, .stroke = false, .evenOdd = true});
    }
}

// Shadings and pattern cells are not interpreted: the area they paint is recorded instead.
void CollectorDevice::paintArea(GfxState* state, bool shading) {
    if (follows({OperatorKind::paintPath, OperatorKind::shading})) {
        const bool strokeOnly = op_ != nullptr && (op_->name == "S" || op_->name == "s");
        recorder_.paintedArea(state, context(), shading || following(OperatorKind::shading),
                              strokeOnly);
    }
}

bool CollectorDevice::tilingPatternFill(GfxState* state, Gfx*, Catalog*, GfxTilingPattern*,
                                        const double*, int, int, int, int, double, double) {
    paintArea(state, false);
    return true;
}

bool CollectorDevice::functionShadedFill(GfxState* state, GfxFunctionShading*) {
    paintArea(state, true);
    return true;
}

bool CollectorDevice::axialShadedFill(GfxState* state, GfxAxialShading*, double, double) {
    paintArea(state, true);
    return true;
}

bool CollectorDevice::radialShadedFill(GfxState* state, GfxRadialShading*, double, double) {
    paintArea(state, true);
    return true;
}

bool CollectorDevice::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading*) {
    paintArea(state, true);
    return true;
}

bool CollectorDevice::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading*) {
    paintArea(state, true);
    return true;
}

// The base class reads past the data of an inline image, which the interpreter needs to find
// the operators after it.
void CollectorDevice::drawImageMask(GfxState* state, Object* ref, Stream* stream, int width,
                                    int height, bool invert, bool interpolate, bool inlineImage) {
    if (follows({OperatorKind::xobject, OperatorKind::inlineImage})) {
        recorder_.image(state, context(), ref, width, height, true, inlineImage);
    }
    OutputDev::drawImageMask(state, ref, stream, width, height, invert, interpolate, inlineImage);
}

void CollectorDevice::drawImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                                bool inlineImage) {
    if (follows({OperatorKind::xobject, OperatorKind::inlineImage})) {
        recorder_.image(state, context(), ref, width, height, false, inlineImage);
    }
    OutputDev::drawImage(state, ref, stream, width, height, colorMap, interpolate, maskColors,
                         inlineImage);
}

} // namespace pelorin
