#include "engine/inspect/ColorSection.h"

#include "engine/inspect/ContentIds.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace pelorin::engine {

namespace {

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
    for (std::size_t i = 0; i < content.colorSettings.size(); ++i) {
        const auto& setting = content.colorSettings[i];
        const auto* color = colorOf(content, setting);
        if (color == nullptr || (selectsSpace(setting) && !use.paints[i])) {
            continue;
        }
        Setting listed{{setting.op.stream, setting.op.generation, setting.op.index}, {}};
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

void ColorSection::add(Page page, std::int64_t number) {
    for (auto& setting : page) {
        auto [found, added] = index_.try_emplace(setting.key, instructions_.size());
        if (added) {
            // Listed first on this page, it comes with its page and its use for text.
            instructions_.push_back(std::move(setting.instruction));
            continue;
        }
        auto& instruction = instructions_[found->second];
        if (setting.instruction.drawsText) {
            instruction.drawsText = true;
        }
        auto& pages = instruction.pages; // ascending, each page once
        const auto at = std::lower_bound(pages.begin(), pages.end(), number);
        if (at == pages.end() || *at != number) {
            pages.insert(at, number);
        }
    }
}

std::vector<PDFColorInstruction> ColorSection::take() {
    index_.clear();
    std::vector<PDFColorInstruction> taken;
    taken.reserve(instructions_.size());
    std::move(instructions_.begin(), instructions_.end(), std::back_inserter(taken));
    instructions_.clear();
    return taken;
}

} // namespace pelorin::engine
