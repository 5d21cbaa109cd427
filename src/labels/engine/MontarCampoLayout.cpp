#include "db/Dataset.h"
#include "db/Query.h"
#include "host/TextConversions.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace labels {

namespace {

enum class TipoConteudo { Constante, Numero, DataHora, Texto, Outro };

TipoConteudo tipoDaColuna(db::FieldType tipo) {
    switch (tipo) {
        case db::FieldType::Integer:
        case db::FieldType::Float:
            return TipoConteudo::Numero;
        case db::FieldType::DateTime:
            return TipoConteudo::DataHora;
        case db::FieldType::String:
        case db::FieldType::Memo:
            return TipoConteudo::Texto;
        default:
            return TipoConteudo::Outro;
    }
}

std::string literalTexto(const std::string& texto) {
    return "'" + host::replaceAll(texto, "'", "''") + "'";
}

std::string nomeColunaEntreAspas(const std::string& nome) {
    return "\"" + host::replaceAll(nome, "\"", "\"\"") + "\"";
}

// The field's value before padding or trimming.
std::string nucleoDoCampo(TipoConteudo tipo, const std::string& conteudo,
                          const std::string& formato) {
    switch (tipo) {
        case TipoConteudo::Constante:
            return literalTexto(conteudo);
        case TipoConteudo::Numero:
            return "TO_CHAR(" + nomeColunaEntreAspas(conteudo) + ", " + literalTexto(formato) +
                   ", 'NLS_NUMERIC_CHARACTERS='',.''')";
        case TipoConteudo::DataHora:
            return "TO_CHAR(" + nomeColunaEntreAspas(conteudo) + " , " + literalTexto(formato) +
                   ")";
        default:
            return nomeColunaEntreAspas(conteudo);
    }
}

std::string expressaoRegistroFixo(TipoConteudo tipo, const std::string& nucleo,
                                  const std::string& tamanho, bool eliminaEspaco) {
    if (eliminaEspaco)
        return " TRIM(" + nucleo + ")";
    if (tipo == TipoConteudo::Numero)
        return " RPAD(TRIM(" + nucleo + "), " + tamanho + ")";
    return " RPAD(" + nucleo + ", " + tamanho + ")";
}

std::string expressaoRegistroLivre(TipoConteudo tipo, const std::string& nucleo,
                                   bool eliminaEspaco) {
    if (!eliminaEspaco)
        return tipo == TipoConteudo::Constante ? nucleo : " " + nucleo;
    if (tipo == TipoConteudo::Numero || tipo == TipoConteudo::DataHora)
        return " TRIM( " + nucleo + ")";
    return " TRIM(" + nucleo + ")";
}

}  // namespace

void TGeraEtiquetaTesteira::montarCampoLayout(db::Dataset& campo, db::Query& dados,
                                              std::string& sqlImpressao) {
    const std::string tipoCampo = campo.fieldByName("TIPO").asString();
    std::string sufixoAlias;
    if (tipoCampo == "U") {
        sufixoAlias = "UNICODE";
        Impressaodll = true;
    }
    const std::string conteudo = campo.fieldByName("CONTEUDO").asString();
    const bool daColuna = tipoCampo == "V" || tipoCampo == "U";
    const TipoConteudo tipo =
        daColuna ? tipoDaColuna(dados.fieldByName(conteudo).type()) : TipoConteudo::Constante;
    if (tipo == TipoConteudo::Outro)
        return;

    const std::string nucleo =
        nucleoDoCampo(tipo, conteudo, campo.fieldByName("FORMATO").asString());
    const bool eliminaEspaco = campo.fieldByName("ELIMINA_ESPACO_VAZIO").asFloat() == 1;
    const std::string expressao =
        campo.fieldByName("FIXO").asInteger() == 1
            ? expressaoRegistroFixo(tipo, nucleo, campo.fieldByName("TAMANHO").asString(),
                                    eliminaEspaco)
            : expressaoRegistroLivre(tipo, nucleo, eliminaEspaco);
    const std::string alias = "X" + campo.fieldByName("ordem_registro").asString() + sufixoAlias;
    sqlImpressao += (sqlImpressao.empty() ? "SELECT " : ", \r") + expressao + " AS " + alias;
}

}  // namespace labels
