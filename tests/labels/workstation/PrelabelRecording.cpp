#include "PrelabelRecording.h"

#include "db/Command.h"
#include "db/NumberText.h"
#include "host/DatabaseHelpers.h"
#include "plant/DemoLayouts.h"

namespace {

constexpr const char* kBanco = "Data_Base";

}  // namespace

labels::JournalEntry registroDeNovaPreEtiqueta(const std::string& porta) {
    const double seq = host::obterProximoSequencial("vorna_pcp.sq_pre_etiqueta");
    labels::JournalEntry registro;
    registro.id = host::obterProximoSequencial("vorna_pcp.sq_impressao_etiqueta");
    registro.idPreEtiqueta = db::Value(seq);
    registro.numeroCaixa = db::floatToStr(seq);
    registro.porta = porta;
    registro.idLayout = static_cast<double>(plant::kLayoutProductZpl);
    registro.idIdioma = db::Value(1.0);
    registro.codigoEmpresa = db::Value(1.0);
    return registro;
}

labels::JournalEntry registrarPreEtiqueta(const std::string& porta, const std::string& estacao) {
    const labels::JournalEntry registro = registroDeNovaPreEtiqueta(porta);
    db::Command insert(kBanco);
    insert.sql().assign({
        "begin",
        "insert into vorna_pcp.pre_etiqueta",
        "  (id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto,",
        "   id_familia_rendimento, id_linha_producao)",
        "select :seq, user, sysdate, sequencial_produto, id_familia_rendimento, id_linha_producao",
        "  from vorna_pcp.pre_etiqueta",
        " where id_pre_etiqueta = (select min(id_pre_etiqueta) from vorna_pcp.pre_etiqueta);",
    });
    for (const std::string& line : labels::PrintJournal::insercaoFila())
        insert.sql().add(line);
    insert.sql().add(";");
    insert.sql().add("end;");
    insert.paramByName("seq").setAsFloat(registro.idPreEtiqueta.asFloat());
    labels::PrintJournal::atribuirFila(insert.params(), registro, estacao);
    insert.execute();
    return registro;
}
