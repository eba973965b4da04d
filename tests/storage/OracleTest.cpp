// Checks the encrypted formats against oracle.py, an independent implementation on
// python3-cryptography: each side opens what the other wrote.

#include "core/base/Hashing.h"
#include "core/storage/BackupFormat.h"
#include "core/storage/ContainerFormat.h"
#include "core/storage/ProjectCryptography.h"

#include "tests/support/TemporaryFolder.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

const fs::path oracle = test::testSourceFolder() / "oracle.py";

// Runs the oracle with the arguments (none of which holds a single quote) and
// returns what it printed; a failing run fails the test.
std::string runOracle(const std::vector<std::string>& arguments) {
    std::string command = "python3 '" + oracle.string() + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("The oracle could not be started.");
    std::string output;
    char buffer[256];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    if (status != 0)
        throw std::runtime_error("The oracle failed: " + command);
    return output;
}

class Oracle : public ::testing::Test {
protected:
    const SymmetricKey key = SymmetricKey::random();
    const std::string keyHex = hexLower(key.bytes());
    const test::TemporaryFolder folder;
    // A PDF-like text long enough to span many cipher blocks, with every byte value in it.
    const std::string pdf = [] {
        std::string text = "%PDF-1.7\n";
        for (int i = 0; i < 5000; ++i)
            text += static_cast<char>(i % 256);
        return text;
    }();
};

TEST_F(Oracle, OpensTheContainersWeWrite) {
    const ContainerFormat::Sections sections{SharedBytes(byteView(R"({"filename":"a.pdf"})")),
                                             SharedBytes(byteView(pdf)),
                                             SharedBytes(byteView("checked"))};
    ContainerFormat::write(sections, key, folder / "A.pelorin", FileSystem::real());
    EXPECT_EQ(runOracle({"open-container", keyHex, (folder / "A.pelorin").string()}),
              sha256(sections.description.view()) + "\n" + sha256(sections.original.view()) + "\n" +
                  sha256(sections.candidate.view()) + "\n");
}

TEST_F(Oracle, WritesContainersWeOpen) {
    test::writeBytes(folder / "description", byteView(R"({"filename":"b.pdf"})"));
    test::writeBytes(folder / "original", byteView(pdf));
    test::writeBytes(folder / "candidate", byteView(""));
    runOracle({"write-container", keyHex, (folder / "B.pelorin").string(),
               (folder / "description").string(), (folder / "original").string(),
               (folder / "candidate").string()});
    const auto contents = ContainerFormat::read(folder / "B.pelorin", key, FileSystem::real());
    EXPECT_EQ(textView(contents.sections.description.view()), R"({"filename":"b.pdf"})");
    EXPECT_EQ(textView(contents.sections.original.view()), pdf);
    EXPECT_TRUE(contents.sections.candidate.empty());
}

TEST_F(Oracle, OpensTheBoxesWeSealAndSealsBoxesWeOpen) {
    test::writeBytes(folder / "ours", ProjectCryptography::seal(byteView(pdf), key));
    EXPECT_EQ(runOracle({"open-box", keyHex, (folder / "ours").string()}),
              sha256(byteView(pdf)) + "\n");

    test::writeBytes(folder / "plain", byteView(pdf));
    runOracle({"write-box", keyHex, (folder / "theirs").string(), (folder / "plain").string()});
    EXPECT_EQ(textView(ProjectCryptography::open(test::readBytes(folder / "theirs"), key)), pdf);
}

TEST_F(Oracle, OpensTheBackupsWeSealAndSealsBackupsWeOpen) {
    const std::string passphrase = "a passphrase with ünïcödé";
    const std::string archive = R"({"schemaVersion":1})";
    test::writeBytes(folder / "ours.plrproject", BackupFormat::seal(byteView(archive), passphrase));
    EXPECT_EQ(runOracle({"open-backup", passphrase, (folder / "ours.plrproject").string()}),
              sha256(byteView(archive)) + "\n");

    test::writeBytes(folder / "archive", byteView(archive));
    runOracle({"write-backup", passphrase, (folder / "theirs.plrproject").string(),
               (folder / "archive").string()});
    EXPECT_EQ(
        textView(BackupFormat::open(test::readBytes(folder / "theirs.plrproject"), passphrase)),
        archive);
}

} // namespace
} // namespace pelorin
