#include "screens/PreEtiquetaStatements.h"

namespace screens {

// A pre-label is consumed when a production row with an entry lot points at
// it. Failed readings (production rows without a lot) are left out, so they
// neither duplicate a pre-label nor turn a consumed one into a leftover. The
// leftovers test consumption before the product and family are looked up:
// most pre-labels of a year are consumed.
std::vector<std::string> preEtiquetaCountsSql() {
    return {
        "select sequencial_produto,",
        "       codigo_produto,",
        "       desc_produto,",
        "       codigo_familia,",
        "       desc_familia,",
        "       id_tabela_pcp,",
        "       sum(sobras) sobras,",
        "       sum(geradas_hoje) geradas_hoje,",
        "       count(id_lote_entrada) consumidas,",
        "       sum(sobras) + sum(geradas_hoje) total,",
        "       sum(sobras) + sum(geradas_hoje) - count(id_lote_entrada) saldo",
        "  from (select p.sequencial_produto,",
        "               p.codigo_produto,",
        "               p.descricao desc_produto,",
        "               f.codigo_familia,",
        "               f.descricao desc_familia,",
        "               nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,",
        "               1 sobras,",
        "               0 geradas_hoje,",
        "               null id_lote_entrada",
        "          from vorna_pcp.pre_etiqueta e",
        "          join vorna_ven.produto p",
        "            on p.sequencial_produto = e.sequencial_produto",
        "          join vorna_pcp.familia f",
        "            on f.id_familia = e.id_familia_rendimento",
        "         where e.id_linha_producao = :id_linha_producao",
        "           and trunc(e.data_criacao) < trunc(sysdate)",
        "           and not exists (select 1",
        "                             from vorna_pcp.producao_automatica a",
        "                            where a.id_pre_etiqueta = e.id_pre_etiqueta",
        "                              and a.id_lote_entrada is not null)",
        "        union all",
        "        select p.sequencial_produto,",
        "               p.codigo_produto,",
        "               p.descricao desc_produto,",
        "               f.codigo_familia,",
        "               f.descricao desc_familia,",
        "               nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,",
        "               0 sobras,",
        "               1 geradas_hoje,",
        "               a.id_lote_entrada",
        "          from vorna_pcp.pre_etiqueta e",
        "          join vorna_ven.produto p",
        "            on p.sequencial_produto = e.sequencial_produto",
        "          join vorna_pcp.familia f",
        "            on f.id_familia = e.id_familia_rendimento",
        "          left join vorna_pcp.producao_automatica a",
        "            on a.id_pre_etiqueta = e.id_pre_etiqueta",
        "           and a.id_lote_entrada is not null",
        "         where e.id_linha_producao = :id_linha_producao",
        "           and trunc(e.data_criacao) = trunc(sysdate))",
        " group by sequencial_produto,",
        "          codigo_produto,",
        "          desc_produto,",
        "          codigo_familia,",
        "          desc_familia,",
        "          id_tabela_pcp",
    };
}

}  // namespace screens
