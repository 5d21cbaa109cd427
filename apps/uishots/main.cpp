// Shows every window of the user-interface foundation and the three pre-label
// screens on the current Qt platform (offscreen in CI) over a fresh demo
// plant, and saves each as a PNG, with the listing and inconsistency reports
// as PDF files, into a folder.
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <iostream>
#include <memory>

#include "db/Command.h"
#include "db/DateTimeText.h"
#include "db/RegionalSettings.h"
#include "errors/InconsistenciaReport.h"
#include "errors/TF_Erro.h"
#include "errors/TF_MensagemPadrao.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "framework/DBGrid.h"
#include "framework/LanguageDispatcher.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TF_Listagem5.h"
#include "framework/TF_PesquisaGlobal.h"
#include "framework/TF_PesquisaGlobal2.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_PesquisaGlobal5Report.h"
#include "host/DataModuleLibrary.h"
#include "host/TerminalName.h"
#include "labels/engine/PrintJournal.h"
#include "plant/DemoData.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"
#include "plant/RolePassword.h"
#include "screens/TF_FilaImpressao.h"
#include "screens/TF_PreEtiqueta.h"
#include "screens/TF_PreEtiquetaProduto.h"
#include "screens/TF_PreEtiquetaQuantidade.h"

namespace {

constexpr const char* kRolePassword = "SHOTS2026";
// The day of the demo plant's production programme.
const QDate kDemoDay(2026, 12, 15);

QString createDemoPlant(const QString& folder) {
    const QString path = folder + "/plant.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    plant::createOrUpgradePlantSchema(db);
    plant::loadDemoData(db, db::encodeDate(kDemoDay.year(), kDemoDay.month(), kDemoDay.day()));
    plant::setRolePassword(db, "VORNA_USER", kRolePassword);
    sqlite3_close(db);
    plant::registerPlantServerObjects();
    return path;
}

class ProductScreen : public framework::TF_EntryGrid5 {
public:
    ProductScreen() {
        setObjectName("F_Produtos");
        setWindowTitle("Produtos");
        MainTable.sql().assign(
            {"SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO",
             "  FROM VORNA_VEN.PRODUTO", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
             "ORDER BY SEQUENCIAL_PRODUTO"});
        auto* layout = new QVBoxLayout(Panel_Client);
        Grid = new framework::DBGrid(MainTable,
                                     {{"SEQUENCIAL_PRODUTO", "Seq.", 50},
                                      {"CODIGO_PRODUTO", "Código", 70},
                                      {"DESCRICAO", "Descrição", 260},
                                      {"PESO_LIQUIDO", "Peso", 70}},
                                     Panel_Client);
        Grid->setObjectName("Grid");
        layout->addWidget(Grid);
        resize(640, 360);
    }
};

void save(QWidget& window, const QDir& out, const QString& name) {
    window.show();
    QCoreApplication::processEvents();
    const QString file = out.filePath(name + ".png");
    window.grab().save(file);
    std::cout << file.toStdString() << "\n";
}

// Saves the dialog once its modal loop shows it, then closes it.
void saveWhenShown(QDialog& dialog, const QDir& out, const QString& name) {
    QTimer::singleShot(50, &dialog, [&dialog, out, name] {
        const QString file = out.filePath(name + ".png");
        dialog.grab().save(file);
        std::cout << file.toStdString() << "\n";
        dialog.reject();
    });
}

// The four search dialogs as a screen opens them, in the three languages.
void saveSearchDialogs(const QDir& out) {
    const std::string products =
        "SELECT CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA "
        "FROM VORNA_VEN.PRODUTO";
    const std::pair<int, QString> languages[] = {
        {framework::TsiLangDispatcher::Portuguese, ""},
        {framework::TsiLangDispatcher::Spanish, "_Spanish"},
        {framework::TsiLangDispatcher::English, "_English"},
    };
    framework::TF_PesquisaGlobal search;
    framework::TF_PesquisaGlobal2 search2;
    framework::TF_PesquisaGlobal5 search5;
    framework::TF_PesquisaGlobal5Report report;
    for (const auto& [language, suffix] : languages) {
        framework::siLangDispatcher_Main().setActiveLanguage(language);
        search.Query.setText(
            "SELECT CODIGO_PRODUTO, DESCRICAO FROM VORNA_VEN.PRODUTO "
            "WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY CODIGO_PRODUTO");
        search.WordSearch = true;
        saveWhenShown(search, out, "TF_PesquisaGlobal" + suffix);
        search.Open();
        saveWhenShown(search2, out, "TF_PesquisaGlobal2" + suffix);
        search2.Open(products, 1, 2, 1, framework::pgStyle::pgWordSearch);
        saveWhenShown(search5, out, "TF_PesquisaGlobal5" + suffix);
        search5.Open("SELECT ROWID, CODIGO_PRODUTO, DESCRICAO FROM VORNA_VEN.PRODUTO", 2, 2, 3,
                     framework::pgStyle::pgWordSearch, "DESCRICAO");
        report.parametrosPesquisa.Sql =
            "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, "
            "ATIVO FROM VORNA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO";
        report.parametrosPesquisa.utilizaMultiplasSelecao = true;
        saveWhenShown(report, out, "TF_PesquisaGlobal5Report" + suffix);
        report.Open();
    }
    framework::siLangDispatcher_Main().setActiveLanguage(framework::TsiLangDispatcher::Portuguese);
}

void recordInconsistencies() {
    try {
        db::Command accounting("Data_Base");
        accounting.sql().add("BEGIN VORNA_FIS.PKG_CONTABILIZACAO.CONTABILIZAR(1); END;");
        accounting.execute();
    } catch (const std::exception&) {
    }
    db::Command record("Data_Base");
    record.sql().add("BEGIN VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    record.execute();
    db::Command longText("Data_Base");
    longText.sql().add(
        "INSERT INTO vorna_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, "
        "especie, documento, descricao_erro) VALUES (1, SYSDATE, 77, 'NOTA FISCAL', '000123', "
        "RPAD('Histórico contábil sem conta de contrapartida para o evento de saída; ', 320, "
        "'revise o cadastro. '))");
    longText.execute();
}

// Three labels of a port in the journal: one confirmed, one failed with the
// printer's reason, one left queued by an earlier run.
void savePrintQueue(screens::TF_PreEtiqueta& overview, const QDir& out) {
    const std::string porta = "tcp://10.0.0.7:9100";
    const labels::PrintJournal diario("Data_Base");
    const std::pair<labels::PrintState, const char*> estados[] = {
        {labels::PrintState::Confirmed, ""},
        {labels::PrintState::Failed,
         "A impressora da porta tcp://10.0.0.7:9100 informou: sem papel."},
        {labels::PrintState::Queued, ""},
    };
    double id = 1;
    for (const auto& [estado, motivo] : estados) {
        labels::JournalEntry entrada;
        entrada.id = id;
        entrada.numeroCaixa = std::to_string(100000000 + static_cast<int>(id));
        entrada.porta = porta;
        entrada.idLayout = 1;
        diario.registrarFila(entrada, host::obterNomeTerminal());
        if (estado != labels::PrintState::Queued)
            diario.registrarSituacao(id, estado, motivo);
        ++id;
    }
    screens::TF_FilaImpressao fila(&overview, QString::fromStdString(porta));
    fila.show();
    save(fila, out, "print_queue");
    fila.hide();
    std::unique_ptr<screens::TF_FilaImpressao> recuperacao(
        screens::TF_FilaImpressao::recuperacao(&overview));
    recuperacao->show();
    save(*recuperacao, out, "print_recovery");
}

// The product screen shows the demo day's programme whatever day it is run.
void saveScreens(const QDir& out) {
    screens::TF_PreEtiqueta overview;
    save(overview, out, "overview");
    screens::TF_PreEtiquetaProduto& product = *overview.F_PreEtiquetaProduto;
    product.setLinhaProducao(overview.linhaAtual("ID_LINHA_PRODUCAO"));
    product.show();
    product.cxDateEdit1->setDate(kDemoDay);
    product.btnatualizar->click();
    save(product, out, "product");
    product.hide();
    save(*overview.F_PreEtiquetaQuantidade, out, "quantity");
    overview.F_PreEtiquetaQuantidade->hide();

    // Line 3 works by pieces: its first product shows the two piece rows
    // copied from its latest earlier day.
    overview.Q_Empresa.locate("ID_LINHA_PRODUCAO", db::Value(3.0));
    product.setLinhaProducao(3);
    product.show();
    product.cxDateEdit1->setDate(kDemoDay);
    product.btnatualizar->click();
    save(product, out, "product_pieces");
    product.hide();
    savePrintQueue(overview, out);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: uishots FOLDER\n";
        return 2;
    }
    db::RegionalSettings::setCurrent({",", "."});
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QTemporaryDir work;
    host::DeploymentSettings settings;
    settings.serverName = createDemoPlant(work.path());
    settings.userName = "VORNA";
    settings.rolePassword = kRolePassword;
    host::TDataModule_Library module(settings);

    ProductScreen screen;
    save(screen, out, "TF_EntryGrid5");
    framework::siLangDispatcher_Main().setActiveLanguage(framework::TsiLangDispatcher::English);
    save(screen, out, "TF_EntryGrid5_English");
    framework::siLangDispatcher_Main().setActiveLanguage(framework::TsiLangDispatcher::Portuguese);

    framework::TF_FiltroGlobal2 filter;
    for (const char* value :
         {"10001", "20001", "10002", "10003", "10010", "10011", "20002", "20003"}) {
        filter.Q_Criterio.append();
        filter.Q_Criterio.fieldByName("CAMPO").setAsString("CODIGO_PRODUTO");
        filter.Q_Criterio.fieldByName("VALOR1").setAsString(value);
        if (std::string(value) == "20001")
            filter.Q_Criterio.fieldByName("CONECTOR").setAsString("OU");
        filter.Q_Criterio.post();
    }
    save(filter, out, "TF_FiltroGlobal2");

    saveSearchDialogs(out);

    errors::TF_Erro error;
    error.Memo1->setPlainText(
        "Registro duplicado: já existe um registro com esta chave.\nVerifique o código informado.");
    save(error, out, "TF_Erro");

    errors::TF_MensagemPadrao message;
    message.lblMsg->setText(
        "Produto 10001 sem layout de pré-etiqueta cadastrado.\r"
        "Verifique o cadastro da linha de produção.");
    message.btnSim->hide();
    message.btnNao->hide();
    save(message, out, "TF_MensagemPadrao");

    QMessageBox box(QMessageBox::Question, "Confirmação", "Confirma a impressão das etiquetas?");
    box.addButton("&Sim", QMessageBox::YesRole);
    box.addButton("&Não", QMessageBox::NoRole);
    save(box, out, "MessageBox");

    recordInconsistencies();
    errors::TF_ProcessarContabilizacaoInconsistencia inconsistencies;
    save(inconsistencies, out, "TF_ProcessarContabilizacaoInconsistencia");
    inconsistencies.Relatorio().empresa = inconsistencies.sEmpresaContabil;
    inconsistencies.Relatorio().periodo = inconsistencies.sPeriodoContabil;
    inconsistencies.Relatorio().exportPdf(out.filePath("Relatorio_Inconsistencias.pdf"));

    framework::TF_Listagem5 listing;
    listing.CriaRelatorio(*screen.Grid);
    listing.QRLabel1->caption = "Listagem " + screen.windowTitle();
    listing.exportPdf(out.filePath("TF_Listagem5.pdf"));

    saveScreens(out);
    return 0;
}
