#include "screens/PreEtiquetaStatements.h"

namespace screens {

std::vector<std::string> preEtiquetaLinhasSql() {
    return {
        "select l.id_linha_producao,",
        "       l.codigo_empresa,",
        "       l.descricao,",
        "       l.codigo_almoxarifado_producao,",
        "       l.FORNECEDOR_ESTEIRA_AUTOMAT,",
        "       l.UTILIZA_ESTEIRA_AUTOMATIZADA,",
        "       l.INFORMAR_QTDE_PECAS,",
        "       l.ID_LAYOUT_PRE_ETQ_PRODUTO,",
        "       l.ID_LAYOUT_PRE_ETQ_QUANTIDADE,",
        "       l.UTILIZA_PRE_ETQ_QUANTIDADE,",
        "       l.PRE_ETIQUETA_QTD_PRODUTOS,",
        "       l.PRE_ETIQUETA_IDALFANUMERICO,",
        "       l.PRE_ETIQUETA_ID_TABELA_PCP",
        "  from vorna_pcp.linha_producao l,",
        "       vorna_fis.empresa e",
        " where l.codigo_empresa = e.codigo_empresa",
        "   and l.ativa = 1",
        "   and l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1",
        "   and l.codigo_empresa in (select codigo_empresa from vorna.empresas_permitidas)",
        "   and exists (select 1",
        "                 from vorna_pcp.usuario_linha_producao u",
        "                where u.id_linha_producao = l.id_linha_producao",
        "                  and u.usuario = trim(user))",
        " order by l.descricao",
    };
}

// Today's pre-labels are also counted by their print journal state: printed
// (confirmed, or sent to a printer that cannot confirm), waiting, failed.
// A pre-label is consumed when a production row with an entry lot points at
// it. Failed readings (production rows without a lot) are left out, so they
// neither duplicate a pre-label nor turn a consumed one into a leftover. The
// pre-labels are counted per order, family and product before the product
// and family are looked up: a line holds a year of them, but few groups.
// Grouping by the order first leaves no index order worth reading a line's
// pre-labels by product for, so the embedded database reads them by day.
std::vector<std::string> preEtiquetaCountsSql() {
    return {
        "select p.sequencial_produto,",
        "       p.codigo_produto,",
        "       p.descricao desc_produto,",
        "       f.codigo_familia,",
        "       f.descricao desc_familia,",
        "       nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,",
        "       sum(e.sobras) sobras,",
        "       sum(e.geradas_hoje) geradas_hoje,",
        "       sum(e.consumidas) consumidas,",
        "       sum(e.sobras) + sum(e.geradas_hoje) total,",
        "       sum(e.sobras) + sum(e.geradas_hoje) - sum(e.consumidas) saldo,",
        "       sum(e.impressas) impressas,",
        "       sum(e.aguardando) aguardando,",
        "       sum(e.falhas) falhas",
        "  from (select e.sequencial_produto,",
        "               e.id_familia_rendimento,",
        "               e.id_tabela_pcp,",
        "               count(*) sobras,",
        "               0 geradas_hoje,",
        "               0 consumidas,",
        "               0 impressas,",
        "               0 aguardando,",
        "               0 falhas",
        "          from vorna_pcp.pre_etiqueta e",
        "          left join vorna_pcp.producao_automatica a",
        "            on a.id_pre_etiqueta = e.id_pre_etiqueta",
        "           and a.id_lote_entrada is not null",
        "         where e.id_linha_producao = :id_linha_producao",
        "           and trunc(e.data_criacao) < trunc(sysdate)",
        "           and a.id_pre_etiqueta is null",
        "         group by e.id_tabela_pcp,",
        "                  e.id_familia_rendimento,",
        "                  e.sequencial_produto",
        "        union all",
        "        select e.sequencial_produto,",
        "               e.id_familia_rendimento,",
        "               e.id_tabela_pcp,",
        "               0 sobras,",
        "               count(*) geradas_hoje,",
        "               count(a.id_lote_entrada) consumidas,",
        "               count(case when j.situacao in ('CONFIRMADA', 'ENVIADA') then 1 end) "
        "impressas,",
        "               count(case when j.situacao in ('FILA', 'ENVIANDO') then 1 end) aguardando,",
        "               count(case when j.situacao = 'FALHA' then 1 end) falhas",
        "          from vorna_pcp.pre_etiqueta e",
        "          left join vorna_pcp.producao_automatica a",
        "            on a.id_pre_etiqueta = e.id_pre_etiqueta",
        "           and a.id_lote_entrada is not null",
        "          left join vorna_pcp.impressao_etiqueta j",
        "            on j.id_pre_etiqueta = e.id_pre_etiqueta",
        "         where e.id_linha_producao = :id_linha_producao",
        "           and trunc(e.data_criacao) = trunc(sysdate)",
        "         group by e.id_tabela_pcp,",
        "                  e.id_familia_rendimento,",
        "                  e.sequencial_produto) e",
        "  join vorna_ven.produto p",
        "    on p.sequencial_produto = e.sequencial_produto",
        "  join vorna_pcp.familia f",
        "    on f.id_familia = e.id_familia_rendimento",
        " group by p.sequencial_produto,",
        "          p.codigo_produto,",
        "          p.descricao,",
        "          f.codigo_familia,",
        "          f.descricao,",
        "          nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada')",
    };
}

}  // namespace screens
