/*
 * Checks the encrypted rule library on real files, using a small rule type of its own. Every call
 * goes through a newly built library, so nothing is carried over in memory and each result must
 * have passed through the file. The rules are stored together as one sealed JSON array, which a
 * change reads, alters and writes back whole. The tests cover replacing and removing by id, the
 * limits on count and size, and files that must be refused.
 */
#include "core/storage/RepairRuleLibrary.h"

#include "core/storage/ProjectCryptography.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// A stand-in for a saved batch rule: an identity and one setting.
struct TestRule {
    Uuid id;
    std::string name;

    // The library stores a rule through this and toJson(), so both must use the same field names
    // or a saved rule would not read back.
    static TestRule fromJson(const json::ObjectReader& reader) {
        return {reader.required<Uuid>("id"), reader.required<std::string>("name")};
    }
    json::OrderedValue toJson() const {
        return json::ObjectWriter().add("id", id).add("name", name).take();
    }
};

std::vector<std::string> namesOf(const std::vector<TestRule>& rules) {
    std::vector<std::string> names;
    for (const TestRule& rule : rules)
        names.push_back(rule.name);
    return names;
}

class RepairRuleLibraryTest : public ::testing::Test {
protected:
    RepairRuleLibrary<TestRule> library() {
        return RepairRuleLibrary<TestRule>(RepairRuleFile(
            directory,
            [this] {
                // Counting the requests lets a test prove that the key was not needed.
                ++keyRequests;
                return key;
            },
            FileSystem::real()));
    }
    // The ids are new on each call, so rules from two calls do not replace each other even though
    // their names repeat.
    std::vector<TestRule> manyRules(int count) {
        std::vector<TestRule> rules;
        for (int i = 0; i < count; ++i)
            rules.push_back({Uuid::random(), std::to_string(i)});
        return rules;
    }

    const test::TemporaryFolder home;
    const fs::path directory = home / "Projects";
    const fs::path file = directory / "local-rules.encrypted";
    // Shared by all libraries of one test, since each must open what the one before it sealed.
    const SymmetricKey key = SymmetricKey::random();
    int keyRequests = 0;
};

TEST_F(RepairRuleLibraryTest, NoRuleFileMeansNoRulesAndNoKey) {
    EXPECT_TRUE(library().rules().empty());
    EXPECT_EQ(keyRequests, 0);
    EXPECT_FALSE(fs::exists(directory));
}

TEST_F(RepairRuleLibraryTest, SavesAddsAndRemovesByIdentity) {
    const TestRule first{Uuid::random(), "first"};
    const TestRule second{Uuid::random(), "second"};
    library().save(first);
    library().save(second);
    // The same id with a new name: the old entry goes and the new one lands at the end, after
    // "second".
    library().save({first.id, "first, changed"});
    EXPECT_EQ(namesOf(library().rules()), (std::vector<std::string>{"second", "first, changed"}));
    // Adding does not replace by id as saving does, so "second" is now in the list twice.
    library().add({second, {Uuid::random(), "third"}});
    EXPECT_EQ(namesOf(library().rules()),
              (std::vector<std::string>{"second", "first, changed", "second", "third"}));
    // Both copies carry this id and both go, which takes four rules down to two.
    library().remove(second.id);
    EXPECT_EQ(namesOf(library().rules()), (std::vector<std::string>{"first, changed", "third"}));

    // Stored sealed, owner-only, as a JSON array.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
    // Opened with the key directly, past the library, to see the stored form itself.
    const json::Value stored =
        json::parse(textView(ProjectCryptography::open(test::readBytes(file), key)));
    EXPECT_EQ(stored.size(), 2u);

    // Removing an id that no rule has still writes the file. The rules stay the same, but sealing
    // them again gives other bytes.
    const Bytes before = test::readBytes(file);
    library().remove(Uuid::random());
    EXPECT_NE(test::readBytes(file), before) << "written again";
    EXPECT_EQ(namesOf(library().rules()), (std::vector<std::string>{"first, changed", "third"}));
}

TEST_F(RepairRuleLibraryTest, HoldsAtMostFiftyRules) {
    const std::string full = "Up to 50 reusable templates can be saved on this computer.";
    // 48 + 3 = 51 is over the limit, and the whole batch is refused instead of being cut to the
    // two that fit. 48 + 2 = 50 is allowed.
    std::vector<TestRule> rules = manyRules(48);
    library().add(rules);
    EXPECT_EQ(test::sentenceOf([&] { library().add(manyRules(3)); }), full);
    EXPECT_EQ(library().rules().size(), 48u) << "nothing added";
    library().add(manyRules(2));
    EXPECT_EQ(test::sentenceOf([&] { library().save({Uuid::random(), "51st"}); }), full);
    // Works in a full library because the id is already there: one rule is replaced and the count
    // stays at 50.
    library().save({rules[0].id, "moved"});
    EXPECT_EQ(library().rules().size(), 50u);
    EXPECT_EQ(library().rules().back().name, "moved");

    // The library will not write 51 rules itself, so the file is sealed here by hand to show that
    // reading checks the count too.
    const std::string fiftyOne = json::encode(json::write(manyRules(51)));
    test::writeBytes(file, ProjectCryptography::seal(byteView(fiftyOne), key));
    EXPECT_EQ(test::sentenceOf([&] { library().rules(); }),
              "This rules library exceeds the supported limit.");
}

TEST_F(RepairRuleLibraryTest, ALibraryTooLargeToReadBackIsNotWritten) {
    // One name of 600,000 characters fits, but two need about 1.2 million bytes and are refused
    // before the stored file is replaced.
    const TestRule first{Uuid::random(), std::string(600'000, 'a')};
    library().save(first);
    EXPECT_EQ(test::sentenceOf([&] {
                  library().save({Uuid::random(), first.name});
              }),
              "The rules library is too large to save. Remove a rule or shorten its texts, then "
              "try again.");
    // The library stays as it was, and usable.
    EXPECT_EQ(library().rules().size(), 1u);
    library().save({Uuid::random(), "second"});
    library().remove(first.id);
    EXPECT_EQ(namesOf(library().rules()), std::vector<std::string>{"second"});
}

TEST_F(RepairRuleLibraryTest, UnsafeRuleFilesAreRefused) {
    const std::string unsafe = "The local rules file could not be opened safely.";
    fs::create_directories(directory);
    test::writeBytes(file, {});
    // Grown to 1,048,576 bytes (1 MiB) of zeros. The refusal is the one for unsafe files and not
    // the one for decryption, so the size is judged before the content.
    fs::resize_file(file, 1'048'576);
    EXPECT_EQ(test::sentenceOf([&] { library().rules(); }), unsafe);
    fs::remove(file);
    test::writeBytes(home / "elsewhere", byteView("x"));
    fs::create_symlink(home / "elsewhere", file);
    EXPECT_EQ(test::sentenceOf([&] { library().rules(); }), unsafe);
    EXPECT_EQ(test::sentenceOf([&] { library().save({Uuid::random(), "x"}); }), unsafe);
    // A save that followed the link would have replaced this text.
    EXPECT_EQ(test::readText(home / "elsewhere"), "x");
}

TEST_F(RepairRuleLibraryTest, ARuleFileUnderAnotherKeyDoesNotOpen) {
    fs::create_directories(directory);
    // Properly sealed, valid JSON, so the key is the only thing wrong with it.
    test::writeBytes(file, ProjectCryptography::seal(byteView("[]"), SymmetricKey::random()));
    EXPECT_EQ(test::sentenceOf([&] { library().rules(); }),
              "This project could not be decrypted. It needs the original computer's keyring and "
              "an intact project file.");
}

} // namespace
} // namespace pelorin
