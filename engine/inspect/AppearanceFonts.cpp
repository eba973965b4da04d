#include "engine/inspect/AppearanceFonts.h"

#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <new>
#include <set>

namespace pelorin::engine {

namespace {

// The streams of a normal appearance: the stream itself, or the stream of each state.
std::vector<QPDFObjectHandle> appearanceStreams(QPDFObjectHandle annotation) {
    auto normal = ObjectValues::member(ObjectValues::member(annotation, "/AP"), "/N");
    if (normal.isStream()) {
        return {normal};
    }
    std::vector<QPDFObjectHandle> streams;
    if (normal.isDictionary()) {
        for (const auto& state : normal.getKeys()) {
            if (auto stream = normal.getKey(state); stream.isStream()) {
                streams.push_back(stream);
            }
        }
    }
    return streams;
}

void addSelected(QPDFObjectHandle stream, std::vector<AppearanceFont>& found) {
    const auto content = ObjectValues::streamData(stream, AppearanceFonts::maximumAppearanceBytes);
    if (!content) {
        return;
    }
    auto fonts =
        ObjectValues::member(ObjectValues::member(stream.getDict(), "/Resources"), "/Font");
    std::set<std::string> named;
    try {
        ContentTokenizer::forEachOperator(*content, [&](const ParsedOperator& op) {
            if (op.name != "Tf" || op.operands.empty()) {
                return;
            }
            QPDFObjectHandle operand = op.operands.front();
            if (!operand.isName()) {
                return;
            }
            const auto name = operand.getName();
            auto font = ObjectValues::member(fonts, name);
            if (font.isDictionary() && named.insert(name).second) {
                found.push_back({font,
                                 ObjectValues::name(operand),
                                 {stream.getObjectID(), stream.getGeneration(),
                                  static_cast<std::int64_t>(op.index)}});
            }
        });
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // An appearance that cannot be parsed selects no font that a reader could show.
    }
}

} // namespace

std::vector<AppearanceFont> AppearanceFonts::read(QPDFObjectHandle page) {
    std::vector<AppearanceFont> found;
    auto annotations = ObjectValues::member(page, "/Annots");
    if (!annotations.isArray()) {
        return found;
    }
    const auto count =
        std::min(static_cast<std::size_t>(annotations.getArrayNItems()), maximumAnnotations);
    for (std::size_t i = 0; i < count; ++i) {
        for (const auto& stream :
             appearanceStreams(annotations.getArrayItem(static_cast<int>(i)))) {
            addSelected(stream, found);
        }
    }
    return found;
}

} // namespace pelorin::engine
