/*
 * Turns a project's agent activity, its tool names and the chosen folder into display strings and
 * a flag, through functions that keep no state, with recentChanges taking each card title from
 * actionTitle.
 */
#include "Pelorin/model/agent/AgentControlsPresentation.h"

#include <algorithm>

namespace pelorin::AgentControlsPresentation {

std::vector<AgentActivityCard> recentChanges(const std::vector<AgentActivity>& activity) {
    const std::size_t count = std::min(activity.size(), shownChanges);
    std::vector<AgentActivityCard> cards;
    cards.reserve(count);
    // Since count never exceeds the activity's size, the end stays within the reversed range, and
    // an empty activity yields no cards.
    for (auto entry = activity.rbegin(); entry != activity.rbegin() + static_cast<long>(count);
         ++entry) {
        cards.push_back({entry->id.text(), actionTitle(entry->action),
                         entry->client + " \u00B7 revision " + std::to_string(entry->revision),
                         entry->date});
    }
    return cards;
}

std::string actionTitle(std::string_view action) {
    std::string words;
    constexpr std::string_view prefix = "pelorin_";
    for (std::size_t at = 0; at < action.size();) {
        // The prefix is dropped wherever it occurs; near the end substr returns a shorter piece,
        // which cannot match.
        if (action.substr(at, prefix.size()) == prefix) {
            at += prefix.size();
            continue;
        }
        words.push_back(action[at] == '_' ? ' ' : action[at]);
        ++at;
    }
    bool wordStart = true;
    for (char& c : words) {
        // Only ASCII letters change case, by their 0x20 bit: 'a' (0x61) becomes 'A' (0x41).
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter && wordStart)
            c = static_cast<char>(c & ~0x20);
        else if (letter)
            c = static_cast<char>(c | 0x20);
        wordStart = c == ' ';
    }
    return words;
}

std::string folderTitle(const std::optional<std::filesystem::path>& folder) {
    if (!folder)
        return "Choose folder\u2026";
    // A path written with a trailing slash names its folder in the component before it.
    std::filesystem::path name = folder->filename();
    if (name.empty())
        name = folder->parent_path().filename();
    // The root "/" has no name even in its parent, so the whole path is shown.
    return name.empty() ? folder->string() : name.string();
}

bool canRemoveFolders(bool busy, bool inputChosen, bool outputChosen) {
    return !busy && (inputChosen || outputChosen);
}

} // namespace pelorin::AgentControlsPresentation
