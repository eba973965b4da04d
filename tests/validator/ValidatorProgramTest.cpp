/*
 * Runs the staged validator as a separate process and checks what a caller can observe: its exit
 * code, standard output and standard error. The fixture gives each test a folder, validate()
 * writes the candidate PDF there, and runProgram() forks, redirects both streams to files in that
 * folder, executes the program and reads the files back once it has ended. The tests expect 0 for
 * compliant, 1 for not compliant and 2 for a check that could not be made.
 */
#include "core/evidence/ValidatorIdentity.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelorin::validator {
namespace {

namespace fs = std::filesystem;
using test::PdfFixture;

const fs::path program = test::stageFolder() / "lib/pelorin/resources/pdf-validator/pdf-validator";

struct ProgramRun {
    // Stays -1 for a run that did not exit by itself, a value no exit status can have.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the staged program in `folder` under the scrubbed environment the application gives it
// (PATH, LANG and TMPDIR only).
ProgramRun runProgram(const fs::path& folder, std::vector<std::string> arguments) {
    // The child opens these paths after its chdir, so `folder` has to be absolute.
    fs::path outPath = folder / "stdout.txt";
    fs::path errPath = folder / "stderr.txt";
    std::string tmp = "TMPDIR=" + folder.string();
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", tmp};
    arguments.insert(arguments.begin(), program.string());
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) {
            // _exit skips the exit handlers and stream buffers copied from the test process, which
            // would otherwise run or be flushed twice.
            _exit(127);
        }
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            // The pointers lead into the strings themselves, which must stay unchanged until
            // execve has copied them.
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; 127 differs from each code the tests expect, so a
        // program that did not start is not taken for a verdict.
        _exit(127);
    }
    int status = 0;
    // Waiting comes before reading the files, since until the child ends its output may be
    // incomplete.
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status and gives -1, so a crash fails the comparison
    // of codes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath), readFile(errPath)};
}

class ValidatorProgram : public testing::Test {
protected:
    void SetUp() override {
        // Each test process has its own folder: CTest runs the cases in parallel.
        folder_ = fs::path(testing::TempDir()) /
                  ("validator-job-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers are reused, so a folder left by an earlier run may have this name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ProgramRun validate(const Bytes& bytes, const std::string& flavour) {
        PdfFixture::write(bytes, folder_ / "candidate.pdf");
        // The bare file name works because the child changes into folder_ first; the report test
        // looks for that same name.
        return runProgram(folder_, {"--format", "xml", "--flavour", flavour, "candidate.pdf"});
    }
    fs::path folder_;
};

TEST_F(ValidatorProgram, ExitCodeTellsCompliantNotCompliantAndCouldNotCheck) {
    Bytes pdfa = [] {
        std::ifstream file(test::corpusFolder() / "pdfa" /
                               "PDF_A-2b_veraPDF test suite 6-3-3-t01-pass-a.pdf",
                           std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* flavour;
        int exitCode;
    };
    const Case cases[] = {
        {"compliant", pdfa, "2b", 0},
        {"not compliant", PdfFixture::untaggedText(), "ua1", 1},
        {"metadata in UTF-32", PdfFixture::utf32Metadata(), "2b", 1},
        {"metadata misdeclared as UTF-32", PdfFixture::misdeclaredMetadata(), "2b", 1},
        {"not a PDF", PdfFixture::notPdf(), "ua1", 2},
        {"empty", PdfFixture::empty(), "ua1", 2},
        {"user password", PdfFixture::encryptedWithUserPassword(), "ua1", 2},
        {"unknown flavour", PdfFixture::untaggedText(), "ua9", 2},
    };
    for (const Case& c : cases) {
        ProgramRun run = validate(c.bytes, c.flavour);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        // Code 2 goes with a message on standard error and no report; 0 and 1 must leave standard
        // error empty.
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.out.empty()) << c.name;
            EXPECT_NE(run.err.find("pdf-validator: "), std::string::npos) << c.name;
        } else {
            EXPECT_TRUE(run.err.empty()) << c.name << ": " << run.err;
        }
    }
}

TEST_F(ValidatorProgram, MissingFileAndBadArgumentsCannotBeChecked) {
    EXPECT_EQ(runProgram(folder_, {"--format", "xml", "--flavour", "ua1", "absent.pdf"}).exitCode,
              2);
    EXPECT_EQ(runProgram(folder_, {"--flavour", "ua1", "absent.pdf"}).exitCode, 2);
    EXPECT_EQ(runProgram(folder_, {}).exitCode, 2);
}

TEST_F(ValidatorProgram, VersionAloneNamesTheValidator) {
    const ProgramRun version = runProgram(folder_, {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, std::string(ValidatorIdentity::nameAndVersion) + "\n");
    // Beside the arguments of a check it is an unknown option, and nothing is checked.
    const ProgramRun mixed =
        runProgram(folder_, {"--version", "--format", "xml", "--flavour", "ua1", "absent.pdf"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_TRUE(mixed.out.empty());
}

// Collects every <context> of the report.
void contextsOf(xmlNodePtr node, std::vector<std::string>& contexts) {
    // The loop walks the siblings and the recursion below goes down to the children, so contexts
    // are gathered in document order.
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE &&
            std::string_view(reinterpret_cast<const char*>(node->name)) == "context") {
            xmlChar* text = xmlNodeGetContent(node);
            contexts.emplace_back(reinterpret_cast<const char*>(text));
            // xmlNodeGetContent returns a copy the caller owns; it is freed after the string has
            // taken its text.
            xmlFree(text);
        }
        contextsOf(node->children, contexts);
    }
}

TEST_F(ValidatorProgram, ReportIsWellFormedDeterministicAndLocatesPages) {
    ProgramRun first = validate(PdfFixture::untaggedText(3), "ua1");
    // The second run overwrites the same candidate under the same name, so the two reports have no
    // reason to differ.
    ProgramRun second = validate(PdfFixture::untaggedText(3), "ua1");
    ASSERT_EQ(first.exitCode, 1) << first.err;
    EXPECT_EQ(first.out, second.out);

    // Without the recover option malformed XML gives a null document, which is the test of
    // well-formedness; NONET keeps the parser off the network.
    xmlDocPtr document =
        xmlReadMemory(first.out.data(), static_cast<int>(first.out.size()), "report.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(document, nullptr) << first.out;
    std::vector<std::string> contexts;
    contextsOf(xmlDocGetRootElement(document), contexts);
    xmlFreeDoc(document);

    EXPECT_NE(first.out.find("<name>candidate.pdf</name>"), std::string::npos);
    EXPECT_NE(first.out.find("profileName=\"PDF/UA-1 validation profile\""), std::string::npos);
    std::set<std::string> pages;
    for (const std::string& context : contexts) {
        std::size_t at = context.find("/pages[");
        if (at != std::string::npos) {
            // Cuts from "/pages[" through the bracket: with `at` 10 and the bracket at 18, the 9
            // characters "/pages[1]". The set keeps one entry however many contexts name a page.
            pages.insert(context.substr(at, context.find(']', at) - at + 1));
            EXPECT_NE(context.find(" 0 obj PDPage)"), std::string::npos) << context;
        }
    }
    EXPECT_EQ(pages, (std::set<std::string>{"/pages[0]", "/pages[1]", "/pages[2]"}));
}

} // namespace
} // namespace pelorin::validator
