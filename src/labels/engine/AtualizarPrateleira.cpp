#include <exception>

#include "db/Command.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace labels {

namespace {

void guardarCaixaEmPrateleira(const std::string& database, const TEtiqueta& etiqueta) {
    db::Command command(database);
    command.sql().add("DECLARE /*PRG #8214*/");
    command.sql().add("  v_tipo    VARCHAR2(1) ::= :tipo_prateleira;");
    command.sql().add("  v_produto NUMBER ::= :sequencial_produto;");
    command.sql().add("  v_cheia   NUMBER ::= 0;");
    command.sql().add("  v_posicao NUMBER;");
    command.sql().add("  v_item    NUMBER;");
    command.sql().add("BEGIN");
    command.sql().add("  IF v_tipo IN ('P', 'A') THEN");
    command.sql().add("    SELECT COUNT(*)");
    command.sql().add("      INTO v_cheia");
    command.sql().add("      FROM vorna_pcp.item_prateleira i");
    command.sql().add("     WHERE i.id_lote_entrada IS NOT NULL");
    command.sql().add("       AND i.id_item_prateleira IN");
    command.sql().add("           (SELECT MAX(i2.id_item_prateleira)");
    command.sql().add("              FROM vorna_pcp.item_prateleira i2");
    command.sql().add("              JOIN vorna_pcp.prateleira p2");
    command.sql().add("                ON p2.id_prateleira = i2.id_prateleira");
    command.sql().add("             WHERE ((v_tipo = 'P' AND p2.sequencial_produto = v_produto)");
    command.sql().add("                 OR (v_tipo = 'A' AND p2.sequencial_produto IS NULL))");
    command.sql().add("             GROUP BY p2.numero_prateleira);");
    command.sql().add("    IF v_cheia > 0 THEN");
    command.sql().add("      FOR r IN (SELECT i.id_item_prateleira");
    command.sql().add("                  FROM vorna_pcp.item_prateleira i");
    command.sql().add("                  JOIN vorna_pcp.prateleira p");
    command.sql().add("                    ON p.id_prateleira = i.id_prateleira");
    command.sql().add("                 WHERE i.id_lote_entrada IS NULL");
    command.sql().add(
        "                   AND ((v_tipo = 'P' AND p.sequencial_produto = v_produto)");
    command.sql().add("                     OR (v_tipo = 'A' AND p.sequencial_produto IS NULL))");
    command.sql().add("                   AND i.ordem =");
    command.sql().add("                       (SELECT NVL(MIN(i3.ordem), 0)");
    command.sql().add("                          FROM vorna_pcp.item_prateleira i3");
    command.sql().add("                          JOIN vorna_pcp.prateleira p3");
    command.sql().add("                            ON p3.id_prateleira = i3.id_prateleira");
    command.sql().add("                         WHERE i3.id_lote_entrada IS NULL");
    command.sql().add("                           AND p3.numero_prateleira = p.numero_prateleira");
    command.sql().add(
        "                           AND ((v_tipo = 'P' AND p3.sequencial_produto = v_produto)");
    command.sql().add(
        "                             OR (v_tipo = 'A' AND p3.sequencial_produto IS NULL)))");
    command.sql().add("                 ORDER BY p.corredor, p.numero_prateleira) LOOP");
    command.sql().add("        v_item ::= r.id_item_prateleira;");
    command.sql().add("        EXIT;");
    command.sql().add("      END LOOP;");
    command.sql().add("    ELSE");
    command.sql().add("      SELECT NVL(MAX(i.ordem), 0) + 1");
    command.sql().add("        INTO v_posicao");
    command.sql().add("        FROM vorna_pcp.item_prateleira i");
    command.sql().add("        JOIN vorna_pcp.prateleira p");
    command.sql().add("          ON p.id_prateleira = i.id_prateleira");
    command.sql().add("       WHERE i.id_lote_entrada IS NOT NULL");
    command.sql().add("         AND ((v_tipo = 'P' AND p.sequencial_produto = v_produto)");
    command.sql().add("           OR (v_tipo = 'A' AND p.sequencial_produto IS NULL));");
    command.sql().add("      FOR r IN (SELECT i.id_item_prateleira");
    command.sql().add("                  FROM vorna_pcp.item_prateleira i");
    command.sql().add("                  JOIN vorna_pcp.prateleira p");
    command.sql().add("                    ON p.id_prateleira = i.id_prateleira");
    command.sql().add("                 WHERE i.id_lote_entrada IS NULL");
    command.sql().add("                   AND i.ordem = v_posicao");
    command.sql().add(
        "                   AND ((v_tipo = 'P' AND p.sequencial_produto = v_produto)");
    command.sql().add("                     OR (v_tipo = 'A' AND p.sequencial_produto IS NULL))");
    command.sql().add("                 ORDER BY p.corredor, p.numero_prateleira) LOOP");
    command.sql().add("        v_item ::= r.id_item_prateleira;");
    command.sql().add("        EXIT;");
    command.sql().add("      END LOOP;");
    command.sql().add("    END IF;");
    command.sql().add("    IF v_item IS NOT NULL THEN");
    command.sql().add("      UPDATE vorna_pcp.item_prateleira");
    command.sql().add("         SET id_lote_entrada = (SELECT id_lote_entrada");
    command.sql().add("                                  FROM vorna_pcp.lote_entrada");
    command.sql().add("                                 WHERE numero_caixa = :numero_caixa)");
    command.sql().add("       WHERE id_item_prateleira = v_item;");
    command.sql().add("    END IF;");
    command.sql().add("  END IF;");
    command.sql().add("  COMMIT;");
    command.sql().add("END;");
    command.paramByName("tipo_prateleira").setAsString(etiqueta.tipoPrateleira);
    command.paramByName("sequencial_produto").setAsFloat(etiqueta.sequencialProduto);
    command.paramByName("numero_caixa").setAsString(etiqueta.numeroCaixa);
    command.execute();
}

}  // namespace

bool TGeraEtiquetaTesteira::atualizarPrateleira() {
    try {
        guardarCaixaEmPrateleira(dataBaseNameThread, etiqueta);
        return true;
    } catch (const std::exception& error) {
        erroPrateleira_ = error.what();
        cancelarImpressao(std::string("01-") + error.what());
        return false;
    }
}

}  // namespace labels
