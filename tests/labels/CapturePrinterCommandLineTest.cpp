#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <random>
#include <string>

#include "CommandOutcome.h"

namespace {

namespace fs = std::filesystem;

// Runs the capture printer's command line in a folder of its own; every case
// here ends before the printer would listen.
class CapturePrinterCommandLine : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() / ("capture-cli-test-" + std::to_string(std::random_device{}()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    Outcome run(const std::string& arguments) {
        const std::string command = "cd '" + folder.string() + "' && '" CAPTURE_PRINTER_PATH "' " +
                                    arguments + " </dev/null >stdout 2>stderr";
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), readFile(folder / "stdout"), readFile(folder / "stderr")};
    }
};

TEST_F(CapturePrinterCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* arguments : {"--help", "-h", "labels --stall --help"}) {
        const Outcome o = run(arguments);
        EXPECT_EQ(o.exitCode, 0) << arguments << ": " << o.err;
        EXPECT_EQ(o.out.rfind("usage: capture-printer FOLDER", 0), 0u)
            << arguments << ": " << o.out;
        EXPECT_EQ(o.err, "") << arguments;
    }
    const Outcome version = run("--version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "capture-printer " PREETIQUETA_VERSION "\n");
    EXPECT_FALSE(fs::exists(folder / "labels"));
}

// Bad usage exits with 2 and says why on standard error, before any folder
// is made or any port taken.
TEST_F(CapturePrinterCommandLine, BadUsageExitsWithTwoAndMakesNoFolder) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"", "no FOLDER given"},
        {"''", "no FOLDER given"},
        {"--stall", "no FOLDER given"},
        {"labels 70000", "PORT must be a number from 0 to 65535"},
        {"labels 9100x", "PORT must be a number"},
        {"labels --bogus", "bad option '--bogus'"},
        {"labels --delay soon", "bad option '--delay'"},
        {"labels --report smoke", "bad option '--report'"},
        {"labels --reset-after", "bad option '--reset-after'"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.exitCode, 2) << c.arguments;
        EXPECT_EQ(o.out, "") << c.arguments;
        EXPECT_EQ(o.err.rfind("capture-printer: ", 0), 0u) << c.arguments << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.arguments << ": " << o.err;
    }
    EXPECT_FALSE(fs::exists(folder / "labels"));
    EXPECT_FALSE(fs::exists(folder / "--stall"));
}

}  // namespace
