#include "engine/inspect/ColorSection.h"

#include "engine/SideBySide.h"
#include "engine/inspect/ContentIds.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace pelorin::engine {

namespace {

// The fewest instructions moved on one thread when they are taken.
constexpr std::size_t instructionsPerThread = 4096;

bool fills(int renderMode) {
    return renderMode == 0 || renderMode == 2 || renderMode == 4 || renderMode == 6;
}

bool strokes(int renderMode) {
    return renderMode == 1 || renderMode == 2 || renderMode == 5 || renderMode == 6;
}

const ColorSetting* settingAt(const PageContent& content, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= content.colorSettings.size()) {
        return nullptr;
    }
    return &content.colorSettings[static_cast<std::size_t>(index)];
}

// The colour of an applied setting; null when it has none.
const ContentColor* colorOf(const PageContent& content, const ColorSetting& setting) {
    if (!setting.resolved || setting.op.index < 0 || setting.color < 0 ||
        static_cast<std::size_t>(setting.color) >= content.colors.size()) {
        return nullptr;
    }
    const auto& color = content.colors[static_cast<std::size_t>(setting.color)];
    return color.srgb.empty() ? nullptr : &color;
}

bool selectsSpace(const ColorSetting& setting) {
    return setting.operatorName == "cs" || setting.operatorName == "CS";
}

// Which settings of the page paint something, and which paint text.
struct SettingUse {
    std::vector<bool> paints;
    std::vector<bool> paintsText;

    explicit SettingUse(const PageContent& content)
        : paints(content.colorSettings.size()), paintsText(content.colorSettings.size()) {
        for (const auto& run : content.runs) {
            mark(run.fillSetting, fills(run.renderMode), true);
            mark(run.strokeSetting, strokes(run.renderMode), true);
        }
        for (const auto& path : content.paths) {
            mark(path.fillSetting, path.filled, false);
            mark(path.strokeSetting, path.stroked, false);
        }
        for (const auto& image : content.images) {
            mark(image.fillSetting, image.stencilMask, false);
        }
    }

    void mark(int setting, bool painted, bool text) {
        if (!painted || setting < 0 || static_cast<std::size_t>(setting) >= paints.size()) {
            return;
        }
        paints[static_cast<std::size_t>(setting)] = true;
        if (text) {
            paintsText[static_cast<std::size_t>(setting)] = true;
        }
    }
};

} // namespace

std::string ColorSection::idOf(const PageContent& content, int setting) {
    const auto* found = settingAt(content, setting);
    return found != nullptr && colorOf(content, *found) != nullptr
               ? "color " + ContentIds::op(found->op)
               : std::string();
}

ColorSection::Page ColorSection::read(const PageContent& content, std::int64_t number) {
    const SettingUse use(content);
    Page page;
    std::unordered_map<Key, std::size_t, KeyHash> listedAt; // its place in `page`
    for (std::size_t i = 0; i < content.colorSettings.size(); ++i) {
        const auto& setting = content.colorSettings[i];
        const auto* color = colorOf(content, setting);
        if (color == nullptr || (selectsSpace(setting) && !use.paints[i])) {
            continue;
        }
        const Key key{setting.op.stream, setting.op.generation, setting.op.index};
        const auto [known, added] = listedAt.try_emplace(key, page.size());
        if (!added) {
            if (use.paintsText[i]) {
                page[known->second].instruction.drawsText = true;
            }
            continue;
        }
        Setting listed{key, {}};
        auto& instruction = listed.instruction;
        instruction.id = "color " + ContentIds::op(setting.op);
        instruction.pages = {number};
        instruction.usage = setting.stroke ? "Stroke" : "Fill";
        instruction.space = color->space;
        instruction.color = color->srgb;
        if (color->space != "DeviceGray" && color->space != "DeviceRGB") {
            instruction.approximate = true;
        }
        if (use.paintsText[i]) {
            instruction.drawsText = true;
        }
        page.push_back(std::move(listed));
    }
    return page;
}

std::size_t ColorSection::KeyHash::operator()(const Key& key) const {
    const auto& [stream, generation, index] = key;
    auto hash = std::hash<std::int64_t>{}(index);
    for (const auto part : {stream, generation}) {
        hash ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15U + (hash << 6) + (hash >> 2);
    }
    return hash;
}

ColorSection::Stream& ColorSection::streamOf(const Setting& setting, std::size_t page) {
    const auto& [object, generation, op] = setting.key;
    auto [found, added] = streams_.try_emplace(Key{object, generation, 0});
    auto& stream = found->second;
    if (added) {
        stream.firstPage = page;
    } else if (stream.firstPage != page && !stream.indexed) {
        // Run again: the operators of its first page are indexed, as only that page listed any.
        for (const auto listed : listed_[stream.firstPage]) {
            const auto& [otherObject, otherGeneration, otherOp] =
                pages_[stream.firstPage][listed].key;
            if (otherObject == object && otherGeneration == generation) {
                stream.operators.try_emplace(otherOp, Place{stream.firstPage, listed});
            }
        }
        stream.indexed = true;
    }
    return stream;
}

void ColorSection::add(Page page, std::int64_t number) {
    const std::size_t pageIndex = pages_.size();
    pages_.push_back(std::move(page));
    listed_.emplace_back();
    auto& settings = pages_.back();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const auto& setting = settings[i];
        auto& stream = streamOf(setting, pageIndex);
        if (!stream.indexed) {
            // Its stream runs on this page alone so far, where each operator is listed once.
            listed_.back().push_back(i);
            continue;
        }
        auto [found, added] =
            stream.operators.try_emplace(std::get<2>(setting.key), Place{pageIndex, i});
        if (added) {
            // Met first on this page, it comes with its page and its use for text.
            listed_.back().push_back(i);
            continue;
        }
        auto& instruction = at(found->second);
        if (setting.instruction.drawsText) {
            instruction.drawsText = true;
        }
        auto& pages = instruction.pages; // ascending, each page once
        const auto position = std::lower_bound(pages.begin(), pages.end(), number);
        if (position == pages.end() || *position != number) {
            pages.insert(position, number);
        }
    }
}

std::vector<PDFColorInstruction> ColorSection::take(std::size_t threads) {
    // Each page's instructions go to their own run of the list, so pages are moved side by side.
    std::vector<std::size_t> firsts(pages_.size() + 1, 0);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        firsts[i + 1] = firsts[i] + listed_[i].size();
    }
    std::vector<PDFColorInstruction> taken(firsts.back());
    const auto parts = std::clamp<std::size_t>(taken.size() / instructionsPerThread, 1,
                                               std::max<std::size_t>(threads, 1));
    sideBySide(parts, [&](std::size_t part) {
        const auto [first, last] = partOf(pages_.size(), parts, part);
        for (auto page = first; page < last; ++page) {
            auto to = taken.begin() + static_cast<std::ptrdiff_t>(firsts[page]);
            for (const auto setting : listed_[page]) {
                *to++ = std::move(pages_[page][setting].instruction);
            }
        }
    });
    streams_.clear();
    pages_.clear();
    listed_.clear();
    return taken;
}

} // namespace pelorin::engine
