#pragma once

#include "core/checks/VagueLink.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

// When a link's text says nothing about where it goes ("click here") or is a web address that a
// screen reader would read aloud character by character.
namespace pelorin::LinkText {

// The 32 vague phrases, lower case.
const std::set<std::string, std::less<>>& vague();

// White space collapsed, lower-cased, and punctuation, symbols and white space trimmed from both
// ends ("→ Learn more…" gives "learn more"); characters inside are kept.
std::string normalized(std::string_view text);

bool isVague(std::string_view text);

// A web address: with all white space removed and lower-cased, at least 4 characters, no "@",
// and either starting with http://, https://, ftp:// or www., or a dotted name ending in a
// common top-level label with an optional path.
bool isRawURL(std::string_view text);

// rawURL for an address, else vague for a vague phrase, else nothing.
std::optional<VagueLink::Reason> reason(std::string_view text);

// The finding for one link, unless its description describes it: the first of its tagged text,
// visible text and description that is an address or vague decides.
std::optional<VagueLink> finding(const std::string& id, std::int64_t page, std::string_view visible,
                                 std::string_view tagged, std::string_view description,
                                 const std::string& context);

} // namespace pelorin::LinkText
