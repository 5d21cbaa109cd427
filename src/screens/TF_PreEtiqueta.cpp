#include "screens/TF_PreEtiqueta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "db/Exceptions.h"
#include "framework/DatasetTableModel.h"
#include "framework/GroupedGridView.h"
#include "framework/GroupingModel.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageBoxService.h"
#include "framework/NumberFormatDelegate.h"
#include "labels/engine/PrintQueue.h"
#include "labels/engine/PrinterMessages.h"
#include "screens/NumeroFormatado.h"
#include "screens/PortaPadrao.h"
#include "screens/PreEtiquetaStatements.h"
#include "screens/TF_FilaImpressao.h"
#include "screens/TF_PreEtiquetaProduto.h"
#include "screens/TF_PreEtiquetaQuantidade.h"

namespace screens {

TF_PreEtiqueta* F_PreEtiqueta = nullptr;

namespace {

constexpr int kColunaOrdem = 2;
constexpr int kColunaFamilia = 13;

}  // namespace

TF_PreEtiqueta::TF_PreEtiqueta(QWidget* parent) : TF_EntryGrid5(parent) {
    setObjectName("F_PreEtiqueta");
    setWindowTitle(QString::fromUtf8("Pré Etiqueta"));
    resize(1060, 601 + 41);
    B_Pesquisa_Principal->setText("Etiqueta Produto");
    B_Pesquisa_Principal->setProperty("baseCaption", B_Pesquisa_Principal->text());
    B_Pesquisa_Principal->show();
    B_Filtro->setText("Etiqueta Quantidade");
    for (QToolButton* button : {B_Pesquisa_Principal, B_Filtro})
        button->setFixedWidth(130);
    B_Filtro->setEnabled(false);
    connect(B_Pesquisa_Principal, &QToolButton::clicked, this,
            [this] { framework::runGuarded([this] { B_Pesquisa_PrincipalClick(); }); });

    Q_Empresa.sql().assign(preEtiquetaLinhasSql());
    Q_Empresa.afterScroll = [this](db::Dataset&) { Q_EmpresaAfterScroll(); };

    MainTable.sql().assign(preEtiquetaCountsSql());
    MainTable.params().setAll("id_linha_producao", db::Value::null());

    buildSelectionPanel();
    buildGrid();

    F_PreEtiquetaQuantidade = new TF_PreEtiquetaQuantidade(*this);
    F_PreEtiquetaProduto = new TF_PreEtiquetaProduto(*this);

    // A port's pause is heard on a worker; the operator is asked here.
    QPointer<TF_PreEtiqueta> self(this);
    labels::PrintQueue::global().aoPausar([self](const std::string& porta,
                                                 const std::string& motivo) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, porta = QString::fromStdString(porta), motivo = QString::fromStdString(motivo)] {
                if (self)
                    framework::runGuarded([&] { self->avisarPortaParada(porta, motivo); });
            },
            Qt::QueuedConnection);
    });
}

TF_PreEtiqueta::~TF_PreEtiqueta() {
    labels::PrintQueue::global().aoPausar({});
    MainTable.close();
    delete F_PreEtiquetaQuantidade;
    delete F_PreEtiquetaProduto;
    if (F_PreEtiqueta == this)
        F_PreEtiqueta = nullptr;
}

void TF_PreEtiqueta::buildSelectionPanel() {
    auto* layout = new QVBoxLayout(Panel_Client);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(Panel_Client);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(59);
    auto* row = new QHBoxLayout(panel);
    auto* linha = new QLabel(QString::fromUtf8("Linha Produção"), panel);
    linha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBLookupComboBox1 = new QComboBox(panel);
    DBLookupComboBox1->setObjectName("DBLookupComboBox1");
    DBLookupComboBox1->setMinimumWidth(300);
    auto* porta = new QLabel("Porta", panel);
    porta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems(
        {"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"});
    ComboBox1->setCurrentText(QString());
    ComboBox1->setMinimumWidth(200);
    row->addWidget(linha);
    row->addWidget(DBLookupComboBox1);
    row->addWidget(porta);
    row->addWidget(ComboBox1);
    btnFilaImpressao = new QPushButton(QString::fromUtf8("Fila de impressão"), panel);
    btnFilaImpressao->setObjectName("btnFilaImpressao");
    btnFilaImpressao->setAutoDefault(false);
    connect(btnFilaImpressao, &QPushButton::clicked, this,
            [this] { framework::runGuarded([this] { abrirFilaImpressao(); }); });
    row->addWidget(btnFilaImpressao);
    row->addStretch();
    layout->addWidget(panel);
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int index) {
        framework::runGuarded([this, index] { DBLookupComboBox1CloseUp(index); });
    });
}

void TF_PreEtiqueta::buildGrid() {
    const auto contagem = [](const char* field, const char* caption) {
        return framework::GridColumn{field, QString::fromUtf8(caption), 90};
    };
    // The group headers take the first column, so the hidden columns go last.
    cxGrid1DBTableView1 = new framework::DatasetTableModel(
        MainTable,
        {{"CODIGO_PRODUTO", "Produto", 80},
         {"DESC_PRODUTO", QString::fromUtf8("Descrição"), 260},
         {"ID_TABELA_PCP", QString::fromUtf8("Ordem Produção"), 160},
         contagem("SOBRAS", "Sobra"),
         contagem("GERADAS_HOJE", "Geradas Hoje"),
         contagem("CONSUMIDAS", "Consumidas"),
         contagem("TOTAL", "Total"),
         contagem("SALDO", "Saldo"),
         contagem("IMPRESSAS", "Impressas"),
         contagem("AGUARDANDO", "Aguardando"),
         contagem("FALHAS", "Falhas"),
         {"SEQUENCIAL_PRODUTO", "", 0, false},
         {"CODIGO_FAMILIA", "", 0, false},
         {"DESC_FAMILIA", QString::fromUtf8("Família"), 0, false}},
        this);
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->setReadOnly(true);
    grupos_ =
        new framework::GroupingModel(*cxGrid1DBTableView1, {kColunaFamilia, kColunaOrdem}, this);
    cxGrid1 = new framework::GroupedGridView(*grupos_, Panel_Client);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setItemDelegate(new framework::NumberFormatDelegate(
        [](double value) { return formatarInteiroAgrupado(value); }, cxGrid1));
    cxGrid1->header()->setSectionResizeMode(QHeaderView::Stretch);
    for (int column : {11, 12, kColunaFamilia})
        cxGrid1->setColumnHidden(column, true);
    Panel_Client->layout()->addWidget(cxGrid1);
}

double TF_PreEtiqueta::linhaAtual(const char* column) {
    if (!Q_Empresa.active() || Q_Empresa.isEmpty())
        return 0;
    const db::Field& field = Q_Empresa.fieldByName(column);
    return field.isNull() ? 0 : field.asFloat();
}

QString TF_PreEtiqueta::portaImpressora() const {
    return ComboBox1->currentText().trimmed();
}

void TF_PreEtiqueta::FormShow() {
    TF_EntryGrid5::FormShow();
    for (QToolButton* button : {B_Novo, B_Altera, B_Exclui, B_Print})
        button->hide();
    Q_Empresa.close();
    Q_Empresa.open();
    Q_Empresa.first();
    preencherLinhas();
    mostrarColunaOrdem();
    B_Filtro->setEnabled(linhaAtual("UTILIZA_PRE_ETQ_QUANTIDADE") == 1);
    resize(670, height());
    setWindowState(windowState() | Qt::WindowMaximized);
    if (QFile::exists(QStringLiteral("PORT.INI")))
        ComboBox1->setCurrentText(lerPortaPadrao());
    B_Localiza->click();
    QTimer::singleShot(0, this,
                       [this] { framework::runGuarded([this] { mostrarPendentesAnteriores(); }); });
}

// Labels an earlier run (a crash, a kill, a close that kept them) left
// unprinted or unconfirmed are shown before anything else is printed.
void TF_PreEtiqueta::mostrarPendentesAnteriores() {
    if (!TF_FilaImpressao::haPendentesAnteriores())
        return;
    std::unique_ptr<TF_FilaImpressao> janela(TF_FilaImpressao::recuperacao(this));
    janela->exec();
    B_Localiza->click();
}

void TF_PreEtiqueta::abrirFilaImpressao() {
    exigirPorta();
    TF_FilaImpressao janela(this, portaImpressora());
    janela.exec();
    B_Localiza->click();
}

// One box per pause of a port, never one per label.
void TF_PreEtiqueta::avisarPortaParada(const QString& porta, const QString& motivo) {
    QMessageBox caixa(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                      QString::fromStdString(
                          labels::mensagemPortaPausada(porta.toStdString(), motivo.toStdString()))
                          .replace('\r', '\n'),
                      QMessageBox::NoButton, this);
    caixa.setObjectName("PortaParada");
    QPushButton* fila =
        caixa.addButton(QString::fromUtf8("Fila de impressão"), QMessageBox::ActionRole);
    QPushButton* cancelar = caixa.addButton(QString::fromUtf8("Cancelar as que aguardam"),
                                            QMessageBox::DestructiveRole);
    caixa.setDefaultButton(caixa.addButton(QString::fromUtf8("Fechar"), QMessageBox::AcceptRole));
    caixa.exec();
    if (caixa.clickedButton() == cancelar) {
        labels::PrintQueue::global().cancelarRetidas(
            porta.toStdString(), "Canceladas pelo operador com a porta parada", "Data_Base");
    } else if (caixa.clickedButton() == fila) {
        TF_FilaImpressao janela(this, porta);
        janela.exec();
    }
    B_Localiza->click();
}

void TF_PreEtiqueta::preencherLinhas() {
    const QSignalBlocker quiet(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    const size_t descricao = Q_Empresa.fieldByName("DESCRICAO").index();
    for (int row = 0; row < Q_Empresa.recordCount(); ++row) {
        const db::Value& value = Q_Empresa.rowValues(static_cast<size_t>(row))[descricao];
        DBLookupComboBox1->addItem(QString::fromStdString(value.isNull() ? "" : value.asString()));
    }
    DBLookupComboBox1->setCurrentIndex(Q_Empresa.isEmpty() ? -1 : Q_Empresa.recNo() - 1);
}

void TF_PreEtiqueta::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    MainTable.close();
    MainTable.params().setAll("id_linha_producao", db::Value(linhaAtual("ID_LINHA_PRODUCAO")));
    MainTable.open();
}

void TF_PreEtiqueta::DBLookupComboBox1CloseUp(int index) {
    if (index >= 0 && index < Q_Empresa.recordCount())
        Q_Empresa.setRecNo(index + 1);
    B_Filtro->setEnabled(linhaAtual("UTILIZA_PRE_ETQ_QUANTIDADE") == 1);
    if (B_Localiza->isEnabled())
        B_Localiza->click();
}

void TF_PreEtiqueta::Q_EmpresaAfterScroll() {
    mostrarColunaOrdem();
}

void TF_PreEtiqueta::mostrarColunaOrdem() {
    cxGrid1->setColumnHidden(kColunaOrdem, linhaAtual("PRE_ETIQUETA_ID_TABELA_PCP") != 1);
}

void TF_PreEtiqueta::exigirPorta() {
    if (!ComboBox1->currentText().isEmpty())
        return;
    framework::messageDlg(QString::fromUtf8("A porta de impressão não foi selecionada!"),
                          framework::MessageType::Error, framework::Ok);
    throw db::Abort();
}

void TF_PreEtiqueta::B_Pesquisa_PrincipalClick() {
    exigirPorta();
    F_PreEtiquetaProduto->setLinhaProducao(linhaAtual("ID_LINHA_PRODUCAO"));
    F_PreEtiquetaProduto->exec();
}

void TF_PreEtiqueta::B_FiltroClick() {
    exigirPorta();
    F_PreEtiquetaQuantidade->exec();
}

}  // namespace screens
