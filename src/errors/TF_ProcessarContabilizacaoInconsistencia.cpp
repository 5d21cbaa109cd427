#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/DateTimeText.h"
#include "errors/InconsistenciaReport.h"
#include "framework/GridTableView.h"
#include "framework/HandlerGuard.h"
#include "host/DatabaseHelpers.h"

namespace errors {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent),
      relatorio_(std::make_unique<InconsistenciaReport>(Q_Inconsistencia)) {
    setObjectName("TF_ProcessarContabilizacaoInconsistencia");
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(885, 560);

    addDividerToToolBar();
    B_Imprime = addToolButton("B_Imprime", "&Imprime", QString::fromUtf8("Imprimir o relatório"),
                              style()->standardIcon(QStyle::SP_DriveFDIcon));
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { framework::runGuarded([this] { B_ImprimeClick(); }); });

    Q_Inconsistencia.sql().add("select i.*,");
    Q_Inconsistencia.sql().add("       substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.sql().add("  from vorna_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.sql().add("order by i.data,");
    Q_Inconsistencia.sql().add("         i.especie");
    Q_Inconsistencia.afterOpen = [this](db::Dataset&) { atualizarTotal(); };
    Q_Inconsistencia.afterClose = [this](db::Dataset&) { atualizarTotal(); };

    auto* layout = new QVBoxLayout(Panel_Client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cxGrid1DBTableView1 =
        new framework::GridTableView(Q_Inconsistencia,
                                     {{"CODIGO_EMPRESA", "Empresa", 76},
                                      {"DATA", "Data", 74},
                                      {"CHAVE", "Chave", 69},
                                      {"ESPECIE", QString::fromUtf8("Espécie"), 126},
                                      {"DOCUMENTO", "Documento", 146},
                                      {"DESCRICAO", QString::fromUtf8("Descrição"), 380}},
                                     Panel_Client);
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setAlternatingRowColors(true);
    layout->addWidget(cxGrid1DBTableView1, 1);
    connect(&cxGrid1DBTableView1->columns(), &QAbstractItemModel::modelReset, this,
            &TF_ProcessarContabilizacaoInconsistencia::alargarColunaData);
    Label_Total = new QLabel(Panel_Client);
    Label_Total->setObjectName("Label_Total");
    Label_Total->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(Label_Total);

    FormCreate();
    Q_Inconsistencia.open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    Q_Inconsistencia.afterOpen = nullptr;
    Q_Inconsistencia.afterClose = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    QCoreApplication::processEvents();
    sEmpresaContabil =
        QString::fromStdString(host::obterNomeEmpresa(host::obterEmpresaConectada().asFloat()));
    const double first = host::obterDataHoraServidor();
    const double second = host::obterDataHoraServidor();
    sPeriodoContabil = QString::fromStdString(db::dateToStr(first) + " a " + db::dateToStr(second));
}

// The grid's footer: the number of rows under "Empresa", as "Total:,0" shows it.
void TF_ProcessarContabilizacaoInconsistencia::atualizarTotal() {
    const int rows = Q_Inconsistencia.active() ? Q_Inconsistencia.recordCount() : 0;
    Label_Total->setText("Total:" + QLocale().toString(rows));
}

// The column keeps its 74 pixels unless the font needs more to show the whole date.
void TF_ProcessarContabilizacaoInconsistencia::alargarColunaData() {
    constexpr int kData = 1;
    cxGrid1DBTableView1->resizeColumnToContents(kData);
    if (cxGrid1DBTableView1->columnWidth(kData) < 74)
        cxGrid1DBTableView1->setColumnWidth(kData, 74);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    relatorio_->empresa = sEmpresaContabil;
    relatorio_->periodo = sPeriodoContabil;
    relatorio_->print();
}

}  // namespace errors
