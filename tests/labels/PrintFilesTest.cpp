#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "PrinterSettingsFile.h"
#include "db/Exceptions.h"
#include "labels/engine/PaginaCodigoLegado.h"
#include "labels/engine/PastaImpressao.h"

using labels_test::PrinterSettingsFile;

namespace {

// Points the system temporary folder at a folder of the test.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.path().toUtf8());
        expected = temporary.path().toStdString() + "/VORNA-" + std::to_string(::geteuid());
    }
    void TearDown() override {
        if (previous_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }

    mode_t modeOf(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    QTemporaryDir temporary;
    std::string expected;

private:
    QByteArray previous_;
};

using PastaImpressao = TemporaryFolder;

}  // namespace

TEST_F(PastaImpressao, IsCreatedPrivateToTheUserAndTightenedWhenOpen) {
    EXPECT_EQ(labels::pastaImpressao(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    ::chmod(expected.c_str(), 0777);
    EXPECT_EQ(labels::pastaImpressao(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);
}

TEST_F(PastaImpressao, RefusesALinkAFileOrAnotherUsersFolderInItsPlace) {
    const std::string elsewhere = temporary.filePath("elsewhere").toStdString();
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, expected);
    EXPECT_THROW(labels::pastaImpressao(), db::GeneralError);

    std::filesystem::remove(expected);
    std::ofstream(expected) << "x";
    EXPECT_THROW(labels::pastaImpressao(), db::GeneralError);

    if (::geteuid() != 0)
        return;
    std::filesystem::remove(expected);
    std::filesystem::create_directory(expected);
    ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
    EXPECT_THROW(labels::pastaImpressao(), db::GeneralError);
}

TEST(PaginaCodigoLegado, ConvertsBothWaysInTheConfiguredCodePage) {
    {
        PrinterSettingsFile settings({});
        EXPECT_EQ(labels::paraPaginaCodigoLegado("Acém 5€ 漢"), "Ac\xE9m 5\x80 ?");
        // 0x81 is undefined in CP1252: it stays the character of that number.
        EXPECT_EQ(labels::dePaginaCodigoLegado("Ac\xE9m \x80\x81"), "Acém €\u0081");
    }
    PrinterSettingsFile settings({}, {{"codePage", "CP850"}});
    EXPECT_EQ(labels::paraPaginaCodigoLegado("é"), "\x82");
    EXPECT_EQ(labels::dePaginaCodigoLegado("\x82"), "é");
}
