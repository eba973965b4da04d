#include "validator/XmpFacts.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::validator {
namespace {

// An XMP packet whose PDF/A part is written as `part`, after `prolog`.
std::string packet(const std::string& prolog, const std::string& part) {
    return prolog +
           R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF )"
           R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description )"
           R"(rdf:about="" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/"><pdfaid:part>)" +
           part + R"(</pdfaid:part></rdf:Description></rdf:RDF></x:xmpmeta>)";
}

TEST(XmpFacts, ReadsAPlainPacket) {
    const auto facts = XmpFacts::parse(packet(R"(<?xml version="1.0"?>)", "2"));
    EXPECT_TRUE(facts.wellFormed);
    ASSERT_TRUE(facts.aPart);
    EXPECT_EQ(facts.aPart->value, "2");
}

// Entities can expand without bound or read files and addresses: a packet declaring any is
// not read at all.
TEST(XmpFacts, RefusesPacketsThatDeclareEntities) {
    const struct {
        const char* name;
        std::string packet;
    } cases[] = {
        {"entity expansion bomb",
         packet(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaaaa">)"
                R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;">)"
                R"(<!ENTITY p "2&c;&c;&c;&c;&c;&c;&c;&c;">]>)",
                "&p;")},
        {"external entity",
         packet(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY p SYSTEM "file:///etc/hostname">]>)",
                "&p;")},
        {"internal entity naming the part",
         packet(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY p "2">]>)", "&p;")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto facts = XmpFacts::parse(text);
        EXPECT_FALSE(facts.wellFormed);
        EXPECT_FALSE(facts.aPart);
    }
}

} // namespace
} // namespace pelorin::validator
