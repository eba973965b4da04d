#include "validator/CMapFile.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

const std::string toUnicode = R"(/CIDInit /ProcSet findresource begin
12 dict begin begincmap
/CMapName /Adobe-Identity-UCS def % a comment <00> <ffff>
1 begincodespacerange <0000> <FFFF> endcodespacerange
2 beginbfchar
<0003> <0020>
<0010> <0000>
endbfchar
2 beginbfrange
<0020> <0022> <0041>
<0030> <0031> [<FEFF> <00660069>]
endbfrange
endcmap)";

TEST(CMapFile, ReadsCharactersRangesAndArrays) {
    CMapFile map(toUnicode);
    EXPECT_EQ(map.unicodeOf(0x03), u"\u0020");
    EXPECT_EQ(map.unicodeOf(0x10), std::u16string(1, u'\0'));
    EXPECT_EQ(map.unicodeOf(0x21), u"B");
    EXPECT_EQ(map.unicodeOf(0x30), u"\uFEFF");
    EXPECT_EQ(map.unicodeOf(0x31), u"fi");
    EXPECT_EQ(map.unicodeOf(0x23), std::nullopt);
    EXPECT_EQ(map.writingMode(), std::nullopt);
}

TEST(CMapFile, ReadsWritingModeAndBaseCMap) {
    CMapFile map("/WMode 1 def /UniKS-UCS2-H usecmap begincidrange <00> <ff> 1 endcidrange");
    EXPECT_EQ(map.writingMode(), 1);
    EXPECT_EQ(map.baseCMap(), "UniKS-UCS2-H");
}

// cidchar and cidrange map codes to CIDs, the later mapping first; notdef mappings count only
// towards the largest CID.
TEST(CMapFile, ReadsCidMappings) {
    CMapFile map("1 beginnotdefrange <0000> <00FF> 70000 endnotdefrange "
                 "2 begincidrange <0000><00FF> 1 <0100> <01FF> 300 endcidrange "
                 "1 begincidchar <0005> 9 endcidchar");
    EXPECT_EQ(map.cidOf(0x0004), 5u);
    EXPECT_EQ(map.cidOf(0x0005), 9u);
    EXPECT_EQ(map.cidOf(0x01FF), 555u);
    EXPECT_EQ(map.cidOf(0x0200), std::nullopt);
    EXPECT_EQ(map.largestCid(), 70255);
    EXPECT_EQ(CMapFile("1 begincidchar <0001> 99999999999999999999999 endcidchar").largestCid(),
              1LL << 60);
    EXPECT_EQ(CMapFile(toUnicode).largestCid(), std::nullopt);
}

TEST(CMapFile, SurvivesTruncatedAndGarbageData) {
    for (const char* data : {"1 beginbfchar <00", "beginbfrange <00> [", "<<<<]]]]((((", "",
                             "begincidrange <00> <ff>", "begincidchar <00> /x"}) {
        CMapFile map(data);
        EXPECT_EQ(map.unicodeOf(0), std::nullopt) << data;
        EXPECT_EQ(map.cidOf(0), std::nullopt) << data;
    }
}

} // namespace
} // namespace pelorin::validator
