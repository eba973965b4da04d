/*
 * Checks how link texts that tell a reader nothing are found: stock phrases such as "click here"
 * and bare web addresses. A text is normalised before it is looked up in the phrase list, while
 * addresses are recognised by their form. The finding for one link weighs its tagged text, its
 * visible text and its description together.
 */
#include "core/checks/LinkText.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(LinkText, VaguePhrases) {
    // Fixes the size of the phrase list, so adding or removing a phrase means changing this number
    // too.
    EXPECT_EQ(LinkText::vague().size(), 32u);
    // Case and runs of white space are evened out, and punctuation and symbols are stripped from
    // both ends only. That is why the hyphen in "click-here" and the inner quotation mark survive.
    const std::pair<const char*, const char*> normalised[] = {
        {"Click here!", "click here"},
        {"  CLICK   here ", "click here"},
        {"\xE2\x86\x92 Learn more\xE2\x80\xA6", "learn more"}, // arrow and ellipsis
        {"click-here", "click-here"},
        {"?!...", ""},
        {"(see \"more\")", "see \"more"},
    };
    for (const auto& [text, expected] : normalised) {
        EXPECT_EQ(LinkText::normalized(text), expected) << text;
    }
    EXPECT_TRUE(LinkText::isVague("Click here!"));
    EXPECT_TRUE(LinkText::isVague("\xE2\x86\x92 Learn more\xE2\x80\xA6"));
    EXPECT_FALSE(LinkText::isVague("click-here"));
    // Nothing is left of this text after normalising, and an empty result does not count as a
    // vague phrase.
    EXPECT_FALSE(LinkText::isVague("?!..."));
    EXPECT_FALSE(LinkText::isVague("Annual report 2024"));
}

TEST(LinkText, RawAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"ftp://files.example.net", true},
        {"www.example", true},
        {"example.com", true},
        {"sub.example.co.uk/path/page.html", true},
        {"example.org).", false}, // two closing characters without a path
        {"example.org/report)", true},
        {"Visit our site at example.com", true}, // white space removed joins the words
        {"example.gov,", true},
        {"example.de", false},
        {"a.io", true},
        {"x.c", false}, // fewer than 4 characters
        {"www", false},
        {"me@example.org", false},
        {"mailto:me@example.org", false},
        {"https:// ", false},
        {"The annual report", false},
    };
    for (const auto& [text, address] : cases) {
        EXPECT_EQ(LinkText::isRawURL(text), address) << text;
    }
    EXPECT_EQ(LinkText::reason("www.more.com"), VagueLink::Reason::rawURL);
    EXPECT_EQ(LinkText::reason("more"), VagueLink::Reason::vague);
    EXPECT_EQ(LinkText::reason("Contact the club"), std::nullopt);
}

TEST(LinkText, OneLinkFindings) {
    struct Case {
        const char* name;
        const char* visible;
        const char* tagged;
        const char* description;
        std::optional<VagueLink::Reason> reason;
        const char* text;
    };
    // A helpful description settles the matter even if the visible text is vague. Otherwise the
    // tagged text is tried first and then the visible text, and one poor candidate is enough:
    // "read more" is reported although the tag says "Annual report". The description is itself
    // reported when it is vague or a raw address and the other two are empty.
    const Case cases[] = {
        {"described", "click here", "", "Download the annual report", std::nullopt, ""},
        {"every candidate tried", "read more", "Annual report", "", VagueLink::Reason::vague,
         "read more"},
        {"tag first", "www.example.com", "More", "", VagueLink::Reason::vague, "More"},
        {"raw description", "", "", " https://example.org/a ", VagueLink::Reason::rawURL,
         "https://example.org/a"},
        {"vague description", "", "", "here", VagueLink::Reason::vague, "here"},
        {"no text", "", "", "", std::nullopt, ""},
        {"collapsed", "  read\n more ", "", "", VagueLink::Reason::vague, "read more"},
    };
    for (const auto& c : cases) {
        const auto found =
            LinkText::finding("12 0 R", 3, c.visible, c.tagged, c.description, "ctx");
        ASSERT_EQ(found.has_value(), c.reason.has_value()) << c.name;
        if (found) {
            // The reported text has its white space tidied but keeps its capitals, so it is not
            // the normalised form used for the lookup.
            EXPECT_EQ(*found, (VagueLink{"12 0 R", 3, c.text, "ctx", *c.reason})) << c.name;
        }
    }
}

TEST(LinkText, ReasonTexts) {
    for (const auto reason : {VagueLink::Reason::vague, VagueLink::Reason::rawURL}) {
        EXPECT_EQ(VagueLink::reasonFrom(VagueLink::reasonText(reason)), reason);
    }
    EXPECT_EQ(VagueLink::reasonText(VagueLink::Reason::rawURL), "A web address read aloud");
    // Parsing needs the exact wording of a reason, and anything else gives no result.
    EXPECT_FALSE(VagueLink::reasonFrom("does not say where it goes"));
}

} // namespace
} // namespace pelorin
