#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "CommandOutcome.h"
#include "HostSession.h"

namespace {

namespace fs = std::filesystem;

// Runs the stand-in host as an operator would, in a folder of its own whose
// home holds no settings unless a test puts them there.
class HostCommandLine : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() / ("host-cli-test-" + std::to_string(std::random_device{}()));
    fs::path home = folder / "home";

    void SetUp() override { fs::create_directories(home); }
    void TearDown() override { fs::remove_all(folder); }

    Outcome run(const std::string& arguments, const std::string& environment = "",
                const std::string& program = PREETIQUETA_HOST_PATH) {
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u PREETIQUETA_SETTINGS -u XDG_CONFIG_HOME HOME='" +
                                    home.string() + "' QT_QPA_PLATFORM=offscreen " + environment +
                                    " '" + program + "' " + arguments +
                                    " </dev/null >stdout 2>stderr";
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), readFile(folder / "stdout"), readFile(folder / "stderr")};
    }

    std::string settingsFile(const std::string& content) {
        const fs::path path = folder / "preetiqueta.ini";
        std::ofstream(path) << content;
        return "PREETIQUETA_SETTINGS='" + path.string() + "'";
    }

    // Every file under the folder, but the outputs of the last run.
    std::vector<fs::path> written() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "stdout" && name != "stderr" &&
                name != "preetiqueta.ini")
                files.push_back(entry.path());
        }
        return files;
    }
};

TEST_F(HostCommandLine, HelpSaysWhereTheSettingsAreLookedForAndHowToMakeThem) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("--company N"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find((home / ".config/preetiqueta.ini").string()), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("PREETIQUETA_SETTINGS"), std::string::npos);
    EXPECT_NE(help.out.find("[database]\n  serverName="), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("rolePassword="), std::string::npos);
    EXPECT_NE(help.out.find("company=1"), std::string::npos);

    const Outcome named = run("--help", settingsFile(""));
    EXPECT_NE(named.out.find((folder / "preetiqueta.ini").string() + " (from PREETIQUETA_SETTINGS"),
              std::string::npos)
        << named.out;
}

// --help and --version answer on standard output wherever they stand, before
// any setting is read.
TEST_F(HostCommandLine, HelpAndVersionAnswerWhereverTheyStand) {
    const std::string broken = settingsFile("[General]\ncompany=abc\n");
    for (const char* arguments : {"--help", "--company x --help", "-h"}) {
        const Outcome o = run(arguments, broken);
        EXPECT_EQ(o.exitCode, 0) << arguments << ": " << o.err;
        EXPECT_EQ(o.out.rfind("Usage: preetiqueta-host", 0), 0u) << arguments << ": " << o.out;
        EXPECT_EQ(o.err, "") << arguments;
    }
    for (const char* arguments : {"--version", "--database x --version"}) {
        const Outcome o = run(arguments, broken);
        EXPECT_EQ(o.exitCode, 0) << arguments << ": " << o.err;
        EXPECT_EQ(o.out, "preetiqueta-host " PREETIQUETA_VERSION "\n") << arguments;
        EXPECT_EQ(o.err, "") << arguments;
    }
}

// Nothing is written before every option and setting has been checked: a
// retry with good settings starts from a clean slate.
TEST_F(HostCommandLine, BadOptionsAndSettingsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::string arguments;
        std::string settings;
        std::string message;
        int exitCode;  // 2 for bad usage, 1 for what only running finds
    };
    const std::string good = "[database]\nrolePassword=GOOD2026\n";
    const Case cases[] = {
        {"--demo --database plant.db", "", "The setting rolePassword is missing.", 1},
        {"--demo --database plant.db", "[database]\nrolePassword=demo2026\n",
         "rolePassword must be upper-case letters and digits", 1},
        {"--demo --database plant.db --company abc", good, "--company must be a company code", 2},
        {"--demo --database plant.db --company 0", good, "not '0'", 2},
        {"--demo --database plant.db --company -1", good, "not '-1'", 2},
        {"--demo --database plant.db --company ''", good, "--company needs a value", 2},
        {"--demo --database plant.db --language 9", good, "--language must be 1, 2 or 3", 2},
        {"--demo --database ''", good, "--database needs a value", 2},
        {"--demo --database plant.db --user ''", good, "--user needs a value", 2},
        {"--demo --database plant.db --printer x", good, "unknown option '--printer'", 2},
        {"--demo", good, "no plant database", 2},
        {"--demo --database plant.db", good + "[General]\ncompany=abc\n",
         "the setting company must be a company code", 2},
        {"--demo --database plant.db", good + "[General]\nlanguage=0\n",
         "the setting language must be 1, 2 or 3", 2},
        {"--database plant.db", good, "plant.db: no such plant database file", 1},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.arguments, settingsFile(c.settings));
        EXPECT_EQ(o.exitCode, c.exitCode) << c.arguments << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.arguments;
        EXPECT_EQ(o.err.rfind("preetiqueta-host: ", 0), 0u) << c.arguments << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.arguments << ": " << o.err;
        EXPECT_TRUE(written().empty()) << c.arguments << ": " << written().front();
    }
    const Outcome settingsFault = run("--demo --database plant.db", settingsFile(""));
    EXPECT_NE(settingsFault.err.find((folder / "preetiqueta.ini").string()), std::string::npos);
    EXPECT_NE(settingsFault.err.find("rolePassword=ROLE2026"), std::string::npos);
}

// An unreadable grid texts file beside the program stops the library's
// start-up, so the file is read from there.
TEST_F(HostCommandLine, TheGridTextsAreReadFromBesideTheProgram) {
    const fs::path bin = folder / "bin";
    fs::create_directories(bin / "traducaodevexpress.ini");
    const fs::path built = fs::path(PREETIQUETA_HOST_PATH).parent_path();
    fs::copy_file(PREETIQUETA_HOST_PATH, bin / "preetiqueta-host");
    fs::copy_file(built / PREETIQUETA_LIBRARY_SONAME, bin / PREETIQUETA_LIBRARY_SONAME);
    preetiquetahost::prepararPlantaDemo((folder / "plant.db").string(), "GOOD2026");

    const Outcome o =
        run("--database plant.db", settingsFile("[database]\nrolePassword=GOOD2026\n"),
            (bin / "preetiqueta-host").string());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("Cannot open file \"" + (bin / "traducaodevexpress.ini").string()),
              std::string::npos)
        << o.err;
}

}  // namespace
