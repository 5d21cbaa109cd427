#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "PrinterSettingsFile.h"
#include "PrivateCupsd.h"
#include "ShownMessages.h"
#include "capture-printer/CapturePrinter.h"
#include "db/Exceptions.h"
#include "labels/engine/PaginaCodigoLegado.h"
#include "labels/engine/Printers.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "labels/zpl/U_EtiquetaZPL.h"

using labels_test::PrinterSettingsFile;
using labels_test::PrivateCupsd;
using labels_test::ShownMessages;

namespace {

using namespace std::chrono_literals;

const std::string kZpl = "^XA^FO50,50^FDContrafilé ç/ osso^FS^XZ";
const std::string kGenericQueue = "Zebra-Generic-ZPL";
const std::string kOfficeQueue = "Escritorio";
const std::string kRejectingQueue = "Recusa";

// Raw queues of a private cupsd whose devices are capture printers of the test.
class SpoolerOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        zebra = std::make_unique<capture::CapturePrinter>(folder->filePath("zebra").toStdString());
        office =
            std::make_unique<capture::CapturePrinter>(folder->filePath("office").toStdString());
        PrivateCupsd& cupsd = PrivateCupsd::shared();
        cupsd.addRawQueue(kOfficeQueue, office->port());
        cupsd.addRawQueue(kGenericQueue, zebra->port());
        cupsd.addRawQueue(kRejectingQueue, office->port());
        cupsd.rejectJobs(kRejectingQueue);
        cupsd.setDefault(kOfficeQueue);
    }
    static void TearDownTestSuite() {
        zebra.reset();
        office.reset();
        folder.reset();
    }

    void SetUp() override {
        labels::selectCurrentPrinter(kOfficeQueue);
        zebraBefore = zebra->storedCount();
        officeBefore = office->storedCount();
    }

    std::string nextOn(capture::CapturePrinter& printer, size_t before) {
        if (!printer.waitForStored(before + 1, 30s))
            return "<nothing received>";
        return printer.stored(before + 1);
    }

    std::string printFile(const std::string& name, const std::string& utf8) {
        const std::string path = folder->filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << labels::paraPaginaCodigoLegado(utf8);
        return path;
    }

    static long openDescriptors() {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    }

    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<capture::CapturePrinter> zebra;
    static inline std::unique_ptr<capture::CapturePrinter> office;
    size_t zebraBefore = 0;
    size_t officeBefore = 0;
    PrinterSettingsFile settings{{}};
};

}  // namespace

TEST_F(SpoolerOutput, InstalledPrintersComeInTheSpoolersOrder) {
    // Other tests of the process may add queues of their own.
    std::vector<std::string> ours;
    for (const std::string& printer : labels::installedPrinters()) {
        if (printer == kOfficeQueue || printer == kRejectingQueue || printer == kGenericQueue)
            ours.push_back(printer);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{kOfficeQueue, kRejectingQueue, kGenericQueue}));
}

TEST_F(SpoolerOutput, GenericInAnyCaseSendsTheTextUnchangedAndSelectsThatPrinter) {
    labels::enviarPortaImpressora(kZpl, "generic");
    EXPECT_EQ(nextOn(*zebra, zebraBefore), kZpl);
    EXPECT_EQ(labels::currentPrinter(), kGenericQueue);
}

TEST_F(SpoolerOutput, RawJobWithNoMatchingPrinterGoesToTheCurrentPrinter) {
    labels::imprimirSpoolerRaw("Nenhuma", kZpl);
    EXPECT_EQ(nextOn(*office, officeBefore), kZpl);
    EXPECT_EQ(labels::currentPrinter(), kOfficeQueue);
}

TEST_F(SpoolerOutput, TsprnPrintsTheTextAndALineBreakAsATextJob) {
    labels::enviarPortaImpressora(kZpl, "TSPRN");
    EXPECT_EQ(nextOn(*office, officeBefore), kZpl + "\r\n");
}

TEST_F(SpoolerOutput, ARefusedJobRaisesAnError) {
    EXPECT_THROW(labels::imprimirSpoolerRaw("recusa", kZpl), db::GeneralError);
    EXPECT_EQ(labels::currentPrinter(), kRejectingQueue);
    try {
        labels::enviarPortaImpressora(kZpl, "TSPRN");
        FAIL() << "no error";
    } catch (const db::GeneralError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Problemas ao abrir conexão com a porta TSPRN da impressora !\rJob refused by "
                  "Recusa: Destination \"Recusa\" is not accepting jobs.");
    }
}

TEST_F(SpoolerOutput, RefusedJobsLeaveNoConnectionOpen) {
    labels::selectCurrentPrinter(kRejectingQueue);
    EXPECT_THROW(labels::imprimirSpoolerRaw(kRejectingQueue, kZpl), db::GeneralError);
    const long before = openDescriptors();
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW(labels::imprimirSpoolerRaw(kRejectingQueue, kZpl), db::GeneralError);
        EXPECT_THROW(labels::enviarPortaImpressora(kZpl, "TSPRN"), db::GeneralError);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SpoolerOutput, PrintFileOfThreeLinesIsJoinedForAPortAndKeptThroughTheSpooler) {
    const std::string file = printFile("etiqueta_3", "Acém 12,5 Kg\r\nLote 7\r\nValidade\r\n");
    ShownMessages messages;
    labels::TGeraEtiquetaTesteira job({}, false);

    EXPECT_FALSE(job.imprimirArquivoPorta(file, "PRN"));
    EXPECT_EQ(nextOn(*office, officeBefore), "Acém 12,5 KgLote 7Validade\r\n");

    EXPECT_FALSE(job.imprimirArquivoPorta(file, "Generic"));
    EXPECT_EQ(nextOn(*zebra, zebraBefore), "Acém 12,5 KgLote 7Validade");

    EXPECT_EQ(job.imprimirArquivoSpooler(file, kOfficeQueue), 0);
    EXPECT_EQ(nextOn(*office, officeBefore + 1), "Ac\xE9m 12,5 Kg\r\nLote 7\r\nValidade\r\n");
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(SpoolerOutput, SpoolerJobWithoutPrinterNameGoesToTheCurrentPrinter) {
    const std::string file = printFile("etiqueta_4", "^XA^XZ\r\n");
    labels::TGeraEtiquetaTesteira job({}, false);
    labels::selectCurrentPrinter(kGenericQueue);
    EXPECT_EQ(job.imprimirArquivoSpooler(file, ""), 0);
    EXPECT_EQ(nextOn(*zebra, zebraBefore), "^XA^XZ\r\n");
}

TEST_F(SpoolerOutput, SpoolerFailuresShowTheirMessageInSmallTypeAndReturnTheCode) {
    const std::string file = printFile("etiqueta_5", "^XA^XZ\r\n");
    struct Case {
        std::string file;
        std::string printer;
        std::string message;
    };
    const std::string missing = file + "-missing";
    for (const Case& c :
         {Case{file, "Inexistente",
               "Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale "
               "uma ou use impressão diretamente para porta da Impressora selecionando por "
               "exemplo a porta \"LPT1\"!"},
          Case{file, kRejectingQueue,
               "Problemas ao adicionar a impressão na fila de Impressão!\r\rCódigo Técnico do "
               "Erro => 1286"},
          Case{missing, kOfficeQueue,
               "Problemas ao transferir dados da impressão para fila de Impressão!\r\rCódigo "
               "Técnico do Erro => 2"}}) {
        SCOPED_TRACE(c.printer);
        ShownMessages messages;
        labels::TGeraEtiquetaTesteira job({}, false);
        EXPECT_NE(job.imprimirArquivoSpooler(c.file, c.printer), 0);
        ASSERT_EQ(messages.all().size(), 1u);
        // The spooler's own cause follows.
        EXPECT_EQ(messages.all()[0].text.rfind(c.message, 0), 0u) << messages.all()[0].text;
        EXPECT_EQ(messages.all()[0].fontSize, 9);
        EXPECT_TRUE(messages.all()[0].sound);
    }
    EXPECT_EQ(office->storedCount(), officeBefore);
}
