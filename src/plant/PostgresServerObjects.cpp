#include "plant/PostgresServerObjects.h"

namespace plant {

namespace {

constexpr std::string_view kScript = R"sql(
INSERT INTO oracompat.package_variable (name, data_type, initial_value, is_private) VALUES
  ('VORNA.PKG_VORNA.V_EMPRESA', 'numeric', NULL, true),
  ('VORNA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO', 'numeric', '0', false),
  ('VORNA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO', 'text', NULL, false),
  ('VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.V_PENDENTES', 'text', NULL, true)
ON CONFLICT (name) DO UPDATE SET data_type = EXCLUDED.data_type,
  initial_value = EXCLUDED.initial_value, is_private = EXCLUDED.is_private;

-- The session tables: one table per kind on the server, each session seeing
-- its own rows through the view the statements name, as a temporary table
-- of the embedded database shows them. A session is its process and start.
CREATE OR REPLACE FUNCTION vorna.ora_session_key() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT current_setting('vorna.session_key', true) $$;

CREATE TABLE IF NOT EXISTS vorna.ora_session_vorna_session (
  session_key text NOT NULL DEFAULT vorna.ora_session_key(),
  session_pid integer NOT NULL DEFAULT pg_backend_pid(),
  name varchar(100),
  c_value varchar(4000),
  n_value numeric);
CREATE INDEX IF NOT EXISTS ora_session_vorna_session_key
  ON vorna.ora_session_vorna_session (session_key, name);
CREATE OR REPLACE VIEW vorna.vorna_session AS
  SELECT name, c_value, n_value FROM vorna.ora_session_vorna_session
   WHERE session_key = vorna.ora_session_key();

CREATE TABLE IF NOT EXISTS vorna.ora_session_empresas_permitidas (
  session_key text NOT NULL DEFAULT vorna.ora_session_key(),
  session_pid integer NOT NULL DEFAULT pg_backend_pid(),
  codigo_empresa numeric(10) NOT NULL,
  PRIMARY KEY (session_key, codigo_empresa));
CREATE OR REPLACE VIEW vorna.empresas_permitidas AS
  SELECT codigo_empresa FROM vorna.ora_session_empresas_permitidas
   WHERE session_key = vorna.ora_session_key();

CREATE TABLE IF NOT EXISTS vorna.ora_session_clausula_in (
  session_key text NOT NULL DEFAULT vorna.ora_session_key(),
  session_pid integer NOT NULL DEFAULT pg_backend_pid(),
  numero numeric,
  chave numeric,
  caracter varchar(4000));
CREATE INDEX IF NOT EXISTS ora_session_clausula_in_key
  ON vorna.ora_session_clausula_in (session_key, numero);
CREATE OR REPLACE VIEW vorna.clausula_in AS
  SELECT numero, chave, caracter FROM vorna.ora_session_clausula_in
   WHERE session_key = vorna.ora_session_key();

-- Run as each session starts: the rows of sessions that ended go, and the
-- user's companies are the session's permitted ones.
CREATE OR REPLACE PROCEDURE vorna.prepare_session() LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('vorna.session_key',
                     (SELECT a.pid || '@' || extract(epoch FROM a.backend_start)
                        FROM pg_stat_activity AS a WHERE a.pid = pg_backend_pid()), false);
  DELETE FROM vorna.ora_session_vorna_session AS s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity AS a WHERE a.pid = s.session_pid);
  DELETE FROM vorna.ora_session_empresas_permitidas AS s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity AS a WHERE a.pid = s.session_pid);
  DELETE FROM vorna.ora_session_clausula_in AS s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity AS a WHERE a.pid = s.session_pid);
  INSERT INTO vorna.empresas_permitidas (codigo_empresa)
    SELECT u.codigo_empresa FROM vorna.usuario_empresa AS u WHERE u.usuario = oracompat.ora_user();
END $$;

INSERT INTO oracompat.session_hook (routine) VALUES ('vorna.prepare_session()')
ON CONFLICT (routine) DO NOTHING;

-- The plant's sessions read and write dates and numbers the Brazilian way.
CREATE OR REPLACE PROCEDURE vorna.set_nls_parameters() LANGUAGE sql AS $$
  SELECT set_config('oracompat.nls_date_format', 'DD/MM/YYYY', false),
         set_config('oracompat.nls_numeric_characters', ',.', false),
         set_config('oracompat.nls_date_language', 'BRAZILIAN PORTUGUESE', false) $$;

CREATE OR REPLACE FUNCTION vorna."pkg_vorna.get_empresa"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CAST(oracompat.get_package_variable('VORNA.PKG_VORNA.V_EMPRESA') AS numeric) $$;

CREATE OR REPLACE PROCEDURE vorna."pkg_vorna.set_empresa"(empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
  IF empresa IS NULL THEN
    RAISE EXCEPTION 'ORA-20001: Empresa não informada.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM vorna_fis.empresa AS e WHERE e.codigo_empresa = empresa) THEN
    RAISE EXCEPTION 'ORA-20001: Empresa % não cadastrada.', trim_scale(empresa);
  END IF;
  PERFORM oracompat.set_package_variable('VORNA.PKG_VORNA.V_EMPRESA', trim_scale(empresa)::text);
END $$;

-- The user's right: 1 forbids the action; no row for the user is NULL.
CREATE OR REPLACE FUNCTION vorna."pkg_vorna.get_no_insert"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT d.no_insert FROM vorna.usuario_direito AS d WHERE d.usuario = oracompat.ora_user() $$;
CREATE OR REPLACE FUNCTION vorna."pkg_vorna.get_no_update"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT d.no_update FROM vorna.usuario_direito AS d WHERE d.usuario = oracompat.ora_user() $$;
CREATE OR REPLACE FUNCTION vorna."pkg_vorna.get_no_delete"() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT d.no_delete FROM vorna.usuario_direito AS d WHERE d.usuario = oracompat.ora_user() $$;

-- An order is closed by its closing date; production control starts it by
-- opening an hours interval, and pauses it by closing every interval.
CREATE OR REPLACE FUNCTION
  vorna_pcp."pkg_historico_horas_tabela_pcp.situacao_tabela_pcp"(id numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN t.data_encerramento IS NOT NULL THEN 'Finalizada'
    WHEN EXISTS (SELECT 1 FROM vorna_pcp.historico_horas_tabela_pcp AS h
                  WHERE h.id_tabela_pcp = t.id_tabela_pcp AND h.data_fim IS NULL) THEN 'Iniciada'
    WHEN EXISTS (SELECT 1 FROM vorna_pcp.historico_horas_tabela_pcp AS h
                  WHERE h.id_tabela_pcp = t.id_tabela_pcp) THEN 'Pausada'
    ELSE 'Não iniciada' END
  FROM vorna_pcp.tabela_pcp AS t WHERE t.id_tabela_pcp = $1 $$;

-- Oracle's error as the operator reads it: an application error's own text,
-- a known error's Portuguese text, anything else as it came.
CREATE OR REPLACE FUNCTION vorna."pkg_erro.mensagem_erro"(raw text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  found text[] := regexp_match(raw, 'ORA-([0-9]{5})(?![0-9])(.*)$');
  code integer;
BEGIN
  IF raw IS NULL OR found IS NULL THEN
    RETURN raw;
  END IF;
  code := CAST(found[1] AS integer);
  IF code BETWEEN 20000 AND 20999 THEN
    RETURN NULLIF(substring(regexp_replace(found[2], '^:? ?', '') FROM '^[^\r\n]*'), '');
  END IF;
  RETURN CASE code
    WHEN 1 THEN 'Registro duplicado: já existe um registro com esta chave.'
    WHEN 54 THEN 'Registro em uso por outro usuário. Tente novamente em instantes.'
    WHEN 904 THEN 'Nome de coluna inválido.'
    WHEN 942 THEN 'Tabela ou visão inexistente.'
    WHEN 1017 THEN 'Usuário ou senha inválidos.'
    WHEN 1031 THEN 'Usuário sem privilégio para esta operação.'
    WHEN 1400 THEN 'Campo obrigatório não informado.'
    WHEN 1403 THEN 'Nenhum registro encontrado.'
    WHEN 1407 THEN 'Campo obrigatório não pode ficar vazio.'
    WHEN 1422 THEN 'A consulta retornou mais de um registro quando era esperado apenas um.'
    WHEN 1427 THEN 'A subconsulta retornou mais de um registro quando era esperado apenas um.'
    WHEN 1438 THEN 'Valor maior que a precisão permitida para o campo.'
    WHEN 1476 THEN 'Divisão por zero.'
    WHEN 1722 THEN 'Número inválido.'
    WHEN 1861 THEN 'Data inválida: o texto não corresponde ao formato esperado.'
    WHEN 1979 THEN 'Senha inválida para o papel do banco de dados.'
    WHEN 2289 THEN 'Sequência inexistente.'
    WHEN 2291 THEN 'Registro relacionado não encontrado: o valor informado não existe no cadastro.'
    WHEN 2292 THEN 'Registro não pode ser excluído: existem outros registros que dependem dele.'
    WHEN 3113 THEN 'Conexão com o banco de dados perdida.'
    WHEN 12899 THEN 'Valor muito grande para o campo.'
    ELSE raw END;
END $$;

-- The number in base 36 (0-9 then A-Z), left-padded with 0 to the width.
CREATE OR REPLACE FUNCTION vorna_pcp.sequence_alphanumerico(numero numeric, tamanho numeric)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  digits CONSTANT text := '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  code text := '';
  rest numeric := numero;
BEGIN
  IF numero IS NULL OR tamanho IS NULL THEN
    RETURN NULL;
  END IF;
  IF numero <> trunc(numero) OR abs(numero) >= 9.2e18 THEN
    RAISE EXCEPTION 'ORA-20002: Número % inválido para código alfanumérico.', trim_scale(numero);
  END IF;
  IF tamanho <> trunc(tamanho) OR abs(tamanho) >= 9.2e18 THEN
    RAISE EXCEPTION 'ORA-20002: Número % inválido para código alfanumérico.', trim_scale(tamanho);
  END IF;
  IF tamanho < 1 OR tamanho > 12 THEN
    RAISE EXCEPTION 'ORA-20002: Tamanho % inválido para código alfanumérico.', trim_scale(tamanho);
  END IF;
  WHILE rest > 0 AND pg_catalog.length(code) < tamanho LOOP
    code := substr(digits, CAST(mod(rest, 36) AS integer) + 1, 1) || code;
    rest := div(rest, 36);
  END LOOP;
  IF numero < 0 OR rest > 0 THEN
    RAISE EXCEPTION 'ORA-20002: Número % não cabe em um código alfanumérico de % caracteres.',
      trim_scale(numero), trim_scale(tamanho);
  END IF;
  RETURN lpad(code, CAST(tamanho AS integer), '0');
END $$;

-- The online accounting of the plant: every product needs an accounting
-- account for the company before anything of it can be posted. The
-- inconsistencies of a failed run stay in a package variable, as the JSON of
-- their rows, so the rollback of the failed call does not take them away.
CREATE OR REPLACE PROCEDURE vorna_fis."pkg_contabilizacao.contabilizar"(empresa numeric)
LANGUAGE plpgsql AS $$
DECLARE
  pendentes jsonb;
  quantidade integer;
BEGIN
  SELECT jsonb_agg(jsonb_build_object(
           'codigo_empresa', empresa, 'data', date_trunc('day', oracompat.sysdate()),
           'chave', p.sequencial_produto, 'especie', 'PRODUTO', 'documento', p.codigo_produto,
           'descricao_erro', 'Produto ' || coalesce(p.codigo_produto, '')
                             || ' sem conta contábil na empresa '
                             || coalesce(oracompat.to_char(empresa), '') || '.')
           ORDER BY p.sequencial_produto),
         count(*)
    INTO pendentes, quantidade
    FROM vorna_ven.produto AS p
   WHERE NOT EXISTS (SELECT 1 FROM vorna_fis.produto_conta_contabil AS c
                      WHERE c.sequencial_produto = p.sequencial_produto
                        AND c.codigo_empresa = empresa);
  PERFORM oracompat.set_package_variable('VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.V_PENDENTES',
                                         pendentes::text);
  IF quantidade > 0 THEN
    RAISE EXCEPTION 'ORA-20900: CTB_ONLINE: % inconsistência(s) contábil(eis) encontrada(s) na contabilização.',
      quantidade;
  END IF;
END $$;

CREATE OR REPLACE PROCEDURE vorna_fis."pkg_inconsistencia_contabil.grava_inconsistencia"()
LANGUAGE sql AS $$
  INSERT INTO vorna_fis.inconsistencia_contabilizacao
    (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
    FROM jsonb_to_recordset(CAST(oracompat.get_package_variable(
           'VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.V_PENDENTES') AS jsonb))
      AS p(codigo_empresa numeric, data timestamp, chave numeric, especie text, documento text,
           descricao_erro text) $$;

CREATE OR REPLACE PROCEDURE vorna_fis."pkg_inconsistencia_contabil.zera_inconsistencia"()
LANGUAGE sql AS $$
  SELECT oracompat.set_package_variable('VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.V_PENDENTES', NULL) $$;

-- Every label calls it: PL/pgSQL keeps the update's plan for the session,
-- where a SQL body is planned again at each call.
CREATE OR REPLACE PROCEDURE vorna_ven."pkg_layout_exp.setar_data_utilizacao"(id numeric)
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE vorna_ven.layout_exp AS l SET data_utilizacao = oracompat.sysdate()
   WHERE l.id_layout_exp = $1;
END $$;

-- One stock-account entry per call, its arguments in the table's order.
CREATE OR REPLACE PROCEDURE vorna_pcp."pkg_conta_corrente_lote.incluir"(
  id_lote_entrada numeric, id_nota_fiscal numeric, id_item_nota_fiscal numeric,
  id_ordem_venda numeric, sequencial_pedido numeric, id_pallet numeric,
  sequencial_produto numeric, codigo_almoxarifado numeric, numero_caixa text,
  data_producao timestamp, peso numeric, id_lote_entrada_origem numeric, tipo_movimento numeric,
  especie_movimento text, observacao text, entrada_saida text, estorno numeric)
LANGUAGE sql AS $$
  INSERT INTO vorna_pcp.conta_corrente_lote
    (id_lote_entrada, id_nota_fiscal, id_item_nota_fiscal, id_ordem_venda, sequencial_pedido,
     id_pallet, sequencial_produto, codigo_almoxarifado, numero_caixa, data_producao, peso,
     id_lote_entrada_origem, tipo_movimento, especie_movimento, observacao, entrada_saida,
     estorno, data_criacao, usuario_criacao)
  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, NULLIF($9, ''), $10, $11, $12, $13, NULLIF($14, ''),
          NULLIF($15, ''), NULLIF($16, ''), $17, oracompat.sysdate(), oracompat.ora_user()) $$;

-- Run by the lot's delete trigger while a label undo deletes the lot: keeps
-- the lot's box and the reason the label was not printed.
CREATE OR REPLACE PROCEDURE vorna_pcp."pkg_lote_entrada.registrar_cancelamento"(
  id_lote_entrada numeric, numero_caixa text)
LANGUAGE sql AS $$
  INSERT INTO vorna_pcp.lote_entrada_cancelado (id_lote_entrada, numero_caixa, motivo, data, usuario)
  VALUES ($1, $2, oracompat.get_package_variable('VORNA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO'),
          oracompat.sysdate(), oracompat.ora_user()) $$;

CREATE OR REPLACE FUNCTION vorna_pcp.lote_entrada_bd_cancelamento() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  CALL vorna_pcp."pkg_lote_entrada.registrar_cancelamento"(OLD.id_lote_entrada, OLD.numero_caixa);
  RETURN OLD;
END $$;

CREATE OR REPLACE TRIGGER lote_entrada_bd_cancelamento
BEFORE DELETE ON vorna_pcp.lote_entrada FOR EACH ROW
WHEN (CAST(oracompat.get_package_variable('VORNA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO')
           AS numeric) = 1)
EXECUTE FUNCTION vorna_pcp.lote_entrada_bd_cancelamento();
)sql";

}  // namespace

std::string_view postgresServerObjectsScript() {
    return kScript;
}

}  // namespace plant
