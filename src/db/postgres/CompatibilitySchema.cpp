#include "db/postgres/CompatibilitySchema.h"

#include <array>
#include <string>

#include "db/sqlite/DateLanguage.h"

namespace db::postgres {

namespace {

// Oracle's functions, operators and DUAL in plain SQL and PL/pgSQL, so a plant
// installs no server extension. The schema comes first in the search path, so
// bodies name pg_catalog's own functions and operators where it has its own. A failure that Oracle
// reports with its own code is raised with Oracle's text.
constexpr std::string_view kScript = R"sql(
CREATE SCHEMA IF NOT EXISTS oracompat;

CREATE OR REPLACE VIEW oracompat.dual AS SELECT CAST('X' AS varchar(1)) AS dummy;

CREATE OR REPLACE FUNCTION oracompat.sysdate() RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT date_trunc('second', statement_timestamp()::timestamp) $$;

CREATE OR REPLACE FUNCTION oracompat.ora_user() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT pg_catalog.upper(session_user::text) $$;

-- Texts as Oracle writes values in a text context.
CREATE OR REPLACE FUNCTION oracompat.to_char(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(s, '') $$;

CREATE OR REPLACE FUNCTION oracompat.to_char(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN t LIKE '0.%' THEN pg_catalog.substr(t, 2)
              WHEN t LIKE '-0.%' THEN '-' || pg_catalog.substr(t, 3)
              ELSE t END
  FROM (SELECT trim_scale(n)::text AS t) AS plain $$;

-- Oracle's date model as PostgreSQL's to_char reads it.
CREATE OR REPLACE FUNCTION oracompat.date_model(model text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT replace(replace(model, 'RRRR', 'YYYY'), 'RR', 'YY') $$;

-- A name in the letter case of its element (MON, Mon, mon), as wide as the
-- language's longest name when padded.
CREATE OR REPLACE FUNCTION oracompat.date_name(names text[], pick integer, element text,
                                               padded boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  named text := names[pick];
  widest integer := (SELECT max(pg_catalog.length(n)) FROM unnest(names) AS n);
BEGIN
  IF pg_catalog.substr(element, 1, 1) ~ '[a-z]' THEN
    named := pg_catalog.lower(named COLLATE "und-x-icu");
  ELSIF pg_catalog.substr(element, 2, 1) ~ '[a-z]' THEN
    named := pg_catalog.initcap(named COLLATE "und-x-icu");
  END IF;
  RETURN CASE WHEN padded THEN pg_catalog.rpad(named, widest) ELSE named END;
END $$;

-- The model as the server's to_char takes it for `d`: names of a language
-- other than English quoted in place of MONTH, MON, DAY and DY, so they are
-- written as they are, and FM as Oracle reads it, turning padding off for
-- every later element and on again (the server's FM changes one element).
CREATE OR REPLACE FUNCTION oracompat.date_model(model text, d timestamp, language text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  english boolean := pg_catalog.upper(btrim(language)) IN ('AMERICAN', 'ENGLISH');
  rest text := oracompat.date_model(model);
  written text := '';
  element text;
  kind text;
  padded boolean := true;
  closing integer;
BEGIN
  IF NOT english THEN
    PERFORM oracompat.date_names(language, 'MON');
  END IF;
  WHILE rest <> '' LOOP
    kind := pg_catalog.substring(pg_catalog.upper(rest),
      '^(MONTH|MON|MM|MI|DAY|DDD|DD|DY|D|HH24|HH12|HH|SSSSS|SS|YYYY|YYY|YY|Y|IYYY|IW|WW|W|J|Q|CC'
      '|FM|A\.M\.|P\.M\.|AM|PM)');
    element := pg_catalog.substr(rest, 1, pg_catalog.length(kind));
    IF pg_catalog.substr(rest, 1, 1) = '"' THEN
      closing := position('"' IN pg_catalog.substr(rest, 2));
      element := CASE WHEN closing = 0 THEN rest ELSE pg_catalog.substr(rest, 1, closing + 1) END;
      written := written || element;
    ELSIF kind IS NULL THEN
      element := pg_catalog.substr(rest, 1, 1);
      written := written || element;
    ELSIF kind = 'FM' THEN
      padded := NOT padded;
    ELSIF kind IN ('MONTH', 'MON') AND NOT english THEN
      written := written || '"' || oracompat.date_name(oracompat.date_names(language, kind),
        CAST(EXTRACT(MONTH FROM d) AS integer), element, padded AND kind = 'MONTH') || '"';
    ELSIF kind IN ('DAY', 'DY') AND NOT english THEN
      written := written || '"' || oracompat.date_name(oracompat.date_names(language, kind),
        CAST(EXTRACT(DOW FROM d) AS integer) + 1, element, padded AND kind = 'DAY') || '"';
    ELSIF padded OR kind IN ('A.M.', 'P.M.', 'AM', 'PM') THEN
      written := written || element;
    ELSE
      written := written || 'FM' || element;
    END IF;
    rest := pg_catalog.substr(rest, pg_catalog.length(element) + 1);
  END LOOP;
  RETURN written;
END $$;

-- A model without names, or names in English, does not depend on the date:
-- for a model written in the statement the server computes it once. One
-- without FM either (the session's format, mostly) needs no rewriting.
CREATE OR REPLACE FUNCTION oracompat.date_text(d timestamp, model text, language text)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT NULLIF(pg_catalog.to_char(d,
    CASE WHEN pg_catalog.upper(model) ~ 'MON|DAY|DY'
              AND pg_catalog.upper(btrim(language)) NOT IN ('AMERICAN', 'ENGLISH')
         THEN oracompat.date_model(model, d, language)
         WHEN pg_catalog.upper(model) LIKE '%FM%'
         THEN oracompat.date_model(model, NULL, 'AMERICAN')
         ELSE oracompat.date_model(model) END), '') $$;

CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp, model text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT oracompat.date_text(d, model, current_setting('oracompat.nls_date_language')) $$;

CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT oracompat.to_char(d, current_setting('oracompat.nls_date_format')) $$;

-- The language an NLS argument names: 'NLS_DATE_LANGUAGE = SPANISH'.
CREATE OR REPLACE FUNCTION oracompat.date_language(nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF pg_catalog.upper(btrim(split_part(nls, '=', 1))) <> 'NLS_DATE_LANGUAGE' THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function';
  END IF;
  RETURN btrim(btrim(split_part(nls, '=', 2)), '''');
END $$;


-- The decimal and group characters of an NLS_NUMERIC_CHARACTERS setting or argument.
CREATE OR REPLACE FUNCTION oracompat.numeric_characters(nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  setting text := pg_catalog.upper(btrim(split_part(nls, '=', 1)));
  chars text := btrim(btrim(split_part(nls, '=', 2)), '''');
BEGIN
  IF setting <> 'NLS_NUMERIC_CHARACTERS' OR pg_catalog.length(chars) <> 2 THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function';
  END IF;
  RETURN chars;
END $$;

-- The session runs with lc_numeric C, so D and G come out as '.' and ','; a
-- model written with D or G takes the NLS characters instead. A number too
-- wide for its model fills the whole field with '#', sign position included.
CREATE OR REPLACE FUNCTION oracompat.to_char(n numeric, model text, nls text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT NULLIF(CASE WHEN position('#' in t) > 0 THEN repeat('#', pg_catalog.length(t))
                     WHEN pg_catalog.upper(model) ~ '[DG]'
                     THEN translate(t, '.,', oracompat.numeric_characters(nls))
                     ELSE t END, '')
  FROM (SELECT pg_catalog.to_char(n, model) AS t) AS written $$;

CREATE OR REPLACE FUNCTION oracompat.to_char(n numeric, model text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT oracompat.to_char(n, model, 'NLS_NUMERIC_CHARACTERS = '''
                                     || current_setting('oracompat.nls_numeric_characters')
                                     || '''') $$;

CREATE OR REPLACE FUNCTION oracompat.concat(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(coalesce(a, '') || coalesce(b, ''), '') $$;

-- Takes the text so that the planner folds it only where the text is known.
CREATE OR REPLACE FUNCTION oracompat.invalid_number(s text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01722: invalid number';
END $$;

-- Checked against Oracle's number syntax rather than caught: a handler costs a
-- subtransaction per call, and the cast would also take NaN and Infinity.
CREATE OR REPLACE FUNCTION oracompat.to_number(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN s IS NULL OR s = '' THEN NULL
              WHEN s ~ '^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?\s*$'
              THEN CAST(s AS numeric)
              ELSE oracompat.invalid_number(s) END $$;

CREATE OR REPLACE FUNCTION oracompat.to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;

CREATE OR REPLACE FUNCTION oracompat.to_number(s text, model text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.to_number(NULLIF(s, ''), model) $$;

-- A date text with the language's names, for the elements the model reads,
-- in the server's English ones (in lower case); an English name left over is
-- none of the language's.
CREATE OR REPLACE FUNCTION oracompat.english_date_text(s text, model text, language text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  written text := pg_catalog.upper(s COLLATE "und-x-icu");
  kinds text[];
  kind text;
  names text[];
  english text;
  leftover text;
BEGIN
  IF s IS NULL OR pg_catalog.upper(btrim(language)) IN ('AMERICAN', 'ENGLISH') THEN
    RETURN s;
  END IF;
  kinds := CASE WHEN pg_catalog.upper(model) LIKE '%MON%' THEN ARRAY['MONTH', 'MON'] ELSE '{}' END
           || CASE WHEN pg_catalog.upper(model) ~ 'DAY|DY' THEN ARRAY['DAY', 'DY'] ELSE '{}' END;
  FOREACH kind IN ARRAY kinds LOOP
    names := oracompat.date_names(language, kind);
    leftover := '';
    FOR i IN 1 .. pg_catalog.array_length(names, 1) LOOP
      -- 2 January 2000 was a Sunday.
      english := CASE kind WHEN 'MONTH' THEN pg_catalog.to_char(make_date(2000, i, 1), 'FMMONTH')
                           WHEN 'MON' THEN pg_catalog.to_char(make_date(2000, i, 1), 'MON')
                           WHEN 'DAY' THEN pg_catalog.to_char(make_date(2000, 1, 1 + i), 'FMDAY')
                           ELSE pg_catalog.to_char(make_date(2000, 1, 1 + i), 'DY') END;
      written := pg_catalog.regexp_replace(written, '\m' || names[i] || '\M',
                                           pg_catalog.lower(english), 'g');
      leftover := leftover || CASE WHEN i > 1 THEN '|' ELSE '' END || english;
    END LOOP;
    IF written ~ ('\m(' || leftover || ')\M') THEN
      IF kind LIKE 'MON%' THEN
        RAISE EXCEPTION 'ORA-01843: not a valid month';
      END IF;
      RAISE EXCEPTION 'ORA-01846: not a valid day of the week';
    END IF;
  END LOOP;
  RETURN written;
END $$;

CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp, model text, nls text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT oracompat.date_text(d, model, oracompat.date_language(nls)) $$;

CREATE OR REPLACE FUNCTION oracompat.to_date(s text, model text, nls text) RETURNS timestamp
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN to_timestamp(NULLIF(oracompat.english_date_text(s, model, oracompat.date_language(nls)), ''),
                      oracompat.date_model(model))::timestamp;
EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
  RAISE EXCEPTION 'ORA-01861: literal does not match format string';
END $$;

CREATE OR REPLACE FUNCTION oracompat.to_date(s text, model text) RETURNS timestamp
LANGUAGE sql STABLE AS $$
  SELECT oracompat.to_date(s, model, 'NLS_DATE_LANGUAGE = '
                                     || current_setting('oracompat.nls_date_language')) $$;

CREATE OR REPLACE FUNCTION oracompat.to_date(s text) RETURNS timestamp
LANGUAGE sql STABLE AS $$
  SELECT oracompat.to_date(s, current_setting('oracompat.nls_date_format')) $$;

CREATE OR REPLACE FUNCTION oracompat.to_date(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;

-- The sequence NEXTVAL and CURRVAL name; anything else is Oracle's ORA-02289,
-- whatever language the server writes its own messages in.
CREATE OR REPLACE FUNCTION oracompat.sequence(name text) RETURNS regclass
LANGUAGE plpgsql STABLE AS $$
DECLARE
  found regclass := pg_catalog.to_regclass(name);
BEGIN
  IF found IS NULL
     OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_sequence AS s WHERE s.seqrelid = found) THEN
    RAISE EXCEPTION 'ORA-02289: sequence does not exist';
  END IF;
  RETURN found;
END $$;

-- Numbers and dates.
CREATE OR REPLACE FUNCTION oracompat.trunc(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(n) $$;

CREATE OR REPLACE FUNCTION oracompat.trunc(n numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(n, pg_catalog.trunc(places)::integer) $$;

CREATE OR REPLACE FUNCTION oracompat.round(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(n) $$;

CREATE OR REPLACE FUNCTION oracompat.round(n numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(n, pg_catalog.trunc(places)::integer) $$;

CREATE OR REPLACE FUNCTION oracompat.trunc(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;

CREATE OR REPLACE FUNCTION oracompat.trunc(d timestamp, model text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN date_trunc(CASE pg_catalog.upper(model)
    WHEN 'DD' THEN 'day' WHEN 'DDD' THEN 'day' WHEN 'J' THEN 'day'
    WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' THEN 'month'
    WHEN 'YYYY' THEN 'year' WHEN 'YY' THEN 'year' WHEN 'YEAR' THEN 'year'
    WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour' WHEN 'MI' THEN 'minute'
    ELSE 'invalid' END, d);
EXCEPTION WHEN invalid_parameter_value OR feature_not_supported THEN
  RAISE EXCEPTION 'ORA-01899: bad precision specifier';
END $$;

CREATE OR REPLACE FUNCTION oracompat.round(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d + interval '12 hours') $$;

-- Date arithmetic counts days and keeps whole seconds.
CREATE OR REPLACE FUNCTION oracompat.date_plus(d timestamp, days numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
  SELECT date_trunc('second', d + days::float8 * interval '1 day' + interval '500 milliseconds') $$;

CREATE OR REPLACE FUNCTION oracompat.plus_date(days numeric, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT oracompat.date_plus(d, days) $$;

CREATE OR REPLACE FUNCTION oracompat.date_minus(d timestamp, days numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT oracompat.date_plus(d, -days) $$;

CREATE OR REPLACE FUNCTION oracompat.date_difference(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT EXTRACT(EPOCH FROM a OPERATOR(pg_catalog.-) b) / 86400 $$;

DO $$
BEGIN
  IF to_regoperator('oracompat.+(timestamp without time zone, numeric)') IS NULL THEN
    CREATE OPERATOR oracompat.+ (LEFTARG = timestamp, RIGHTARG = numeric,
                                 FUNCTION = oracompat.date_plus);
    CREATE OPERATOR oracompat.+ (LEFTARG = numeric, RIGHTARG = timestamp,
                                 FUNCTION = oracompat.plus_date);
    CREATE OPERATOR oracompat.- (LEFTARG = timestamp, RIGHTARG = numeric,
                                 FUNCTION = oracompat.date_minus);
    CREATE OPERATOR oracompat.- (LEFTARG = timestamp, RIGHTARG = timestamp,
                                 FUNCTION = oracompat.date_difference);
  END IF;
END $$;

-- Characters. An empty result is NULL, positions count as Oracle counts them.
CREATE OR REPLACE FUNCTION oracompat.upper(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.upper(s COLLATE "und-x-icu"), '') $$;

CREATE OR REPLACE FUNCTION oracompat.lower(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.lower(s COLLATE "und-x-icu"), '') $$;

CREATE OR REPLACE FUNCTION oracompat.trim(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(btrim(s, ' '), '') $$;

CREATE OR REPLACE FUNCTION oracompat.trim(s text, set text, side text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF pg_catalog.length(set) <> 1 THEN
    RAISE EXCEPTION 'ORA-30001: trim set should have only one character';
  END IF;
  RETURN NULLIF(CASE side WHEN 'LEADING' THEN pg_catalog.ltrim(s, set)
                          WHEN 'TRAILING' THEN pg_catalog.rtrim(s, set)
                          ELSE btrim(s, set) END, '');
END $$;

CREATE OR REPLACE FUNCTION oracompat.ltrim(s text, set text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.ltrim(s, set), '') $$;

CREATE OR REPLACE FUNCTION oracompat.rtrim(s text, set text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(pg_catalog.rtrim(s, set), '') $$;

CREATE OR REPLACE FUNCTION oracompat.rpad(s text, width numeric, pad text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT NULLIF(pg_catalog.rpad(s, pg_catalog.trunc(width)::integer, pad), '') $$;

CREATE OR REPLACE FUNCTION oracompat.lpad(s text, width numeric, pad text DEFAULT ' ')
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT NULLIF(pg_catalog.lpad(s, pg_catalog.trunc(width)::integer, pad), '') $$;

-- Characters, as Oracle counts them in a character-semantics database.
CREATE OR REPLACE FUNCTION oracompat.length(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(pg_catalog.length(s) AS numeric) $$;

CREATE OR REPLACE FUNCTION oracompat.substr(s text, start numeric, count numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  first integer := pg_catalog.trunc(start)::integer;
BEGIN
  IF s IS NULL OR start IS NULL OR count IS NULL OR pg_catalog.trunc(count) < 1 THEN
    RETURN NULL;
  END IF;
  IF first = 0 THEN
    first := 1;
  ELSIF first < 0 THEN
    first := pg_catalog.length(s) + first + 1;
    IF first < 1 THEN
      RETURN NULL;
    END IF;
  END IF;
  RETURN NULLIF(pg_catalog.substr(s, first, pg_catalog.trunc(count)::integer), '');
END $$;

CREATE OR REPLACE FUNCTION oracompat.substr(s text, start numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT oracompat.substr(s, start, pg_catalog.length(s)) $$;

CREATE OR REPLACE FUNCTION oracompat.instr(s text, sub text, start numeric DEFAULT 1,
                                           occurrence numeric DEFAULT 1)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  len integer := pg_catalog.length(s);
  sublen integer := pg_catalog.length(sub);
  pos integer := pg_catalog.trunc(start)::integer;
  wanted integer := pg_catalog.trunc(occurrence)::integer;
  step integer := CASE WHEN start < 0 THEN -1 ELSE 1 END;
BEGIN
  IF s IS NULL OR sub IS NULL OR start IS NULL OR occurrence IS NULL THEN
    RETURN NULL;
  END IF;
  IF pos = 0 THEN
    RETURN 0;
  END IF;
  IF wanted < 1 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', occurrence;
  END IF;
  IF pos < 0 THEN
    pos := least(len + pos + 1, len - sublen + 1);
  END IF;
  WHILE pos >= 1 AND pos + sublen - 1 <= len LOOP
    IF pg_catalog.substr(s, pos, sublen) = sub THEN
      wanted := wanted - 1;
      IF wanted = 0 THEN
        RETURN pos;
      END IF;
    END IF;
    pos := pos + step;
  END LOOP;
  RETURN 0;
END $$;

-- Package variables the plant declares, and their values per session. A
-- value lives in a setting of the session: 'n' for NULL, 'v' and the text
-- otherwise; never set, the variable has its initial value.
CREATE TABLE IF NOT EXISTS oracompat.package_variable (
  name text PRIMARY KEY,
  data_type text NOT NULL CHECK (data_type IN ('numeric', 'text', 'timestamp')),
  initial_value text,
  is_private boolean NOT NULL DEFAULT false);

CREATE OR REPLACE FUNCTION oracompat.package_variable_setting(name text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT 'oracompat.pv_' || md5(name) $$;

-- Read only for a variable the session never set.
CREATE OR REPLACE FUNCTION oracompat.package_variable_initial_value(name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT v.initial_value FROM oracompat.package_variable AS v WHERE v.name = $1);
END $$;

-- One expression, so the server inlines it into the statement that reads the
-- variable: a body with a FROM or a subquery is planned again at every call.
CREATE OR REPLACE FUNCTION oracompat.get_package_variable(name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN current_setting(oracompat.package_variable_setting($1), true) IS NULL
                OR current_setting(oracompat.package_variable_setting($1), true) = ''
              THEN oracompat.package_variable_initial_value($1)
              WHEN current_setting(oracompat.package_variable_setting($1), true) = 'n' THEN NULL
              ELSE pg_catalog.substr(current_setting(oracompat.package_variable_setting($1), true),
                                     2) END $$;

-- A setting is transactional, a package variable is not: every assignment
-- also reports the setting to the client as a notice of its own SQLSTATE
-- (notices reach the client even when the transaction then aborts), and the
-- client writes the session's values back once a rollback has undone them.
CREATE OR REPLACE FUNCTION oracompat.set_package_variable(name text, value text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  setting text := CASE WHEN value IS NULL OR value = '' THEN 'n' ELSE 'v' || value END;
BEGIN
  PERFORM set_config(oracompat.package_variable_setting(name), setting, false);
  RAISE NOTICE USING MESSAGE = name, DETAIL = setting, ERRCODE = 'OPV01';
END $$;

-- Run where the server undoes a transaction or subtransaction and the
-- statement goes on: the settings it assigned are gone until the client
-- writes them back.
CREATE OR REPLACE FUNCTION oracompat.package_variables_undone() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE NOTICE USING MESSAGE = 'package variables undone', ERRCODE = 'OPV02';
END $$;

-- A value as a PL/SQL variable takes it: what does not fit is ORA-06502, the
-- condition a VALUE_ERROR handler catches.
CREATE OR REPLACE FUNCTION oracompat.plsql_text(value text, length integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF pg_catalog.length(value) > length THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: character string buffer too small'
      USING ERRCODE = 'OR502';
  END IF;
  RETURN value;
END $$;

CREATE OR REPLACE FUNCTION oracompat.plsql_number(value numeric, places integer, scale integer)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  rounded numeric := CASE WHEN places IS NULL THEN value ELSE pg_catalog.round(value, scale) END;
BEGIN
  IF places IS NOT NULL AND abs(rounded) >= power(10::numeric, places - scale) THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: number precision too large'
      USING ERRCODE = 'OR502';
  END IF;
  RETURN rounded;
END $$;

CREATE OR REPLACE FUNCTION oracompat.plsql_number(value text, places integer, scale integer)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF value IS NOT NULL AND value <> ''
     AND value !~ '^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?\s*$' THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: character to number conversion error'
      USING ERRCODE = 'OR502';
  END IF;
  RETURN oracompat.plsql_number(CAST(NULLIF(value, '') AS numeric), places, scale);
END $$;

CREATE OR REPLACE FUNCTION oracompat.raise_application_error(num numeric, message text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF num IS NULL OR num > -20000 OR num < -20999 THEN
    RAISE EXCEPTION 'ORA-21000: error number argument to raise_application_error of % is out of range',
      coalesce(trunc(num)::text, '');
  END IF;
  RAISE EXCEPTION '%', 'ORA-' || (-trunc(num))::text || ': ' || coalesce(message, '');
END $$;

-- Procedures a plant database runs as each session starts, as the embedded
-- database runs its connect hooks (session tables, permitted companies).
CREATE TABLE IF NOT EXISTS oracompat.session_hook (routine regprocedure PRIMARY KEY);

CREATE OR REPLACE FUNCTION oracompat.start_session() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  hook regprocedure;
BEGIN
  FOR hook IN SELECT routine FROM oracompat.session_hook ORDER BY routine::text LOOP
    EXECUTE 'CALL ' || hook::regproc::text || '()';
  END LOOP;
END $$;

-- A function that only computes may run in a parallel query's workers; one
-- such function in a statement would otherwise keep the whole plan serial.
DO $$
DECLARE
  routine regprocedure;
BEGIN
  FOR routine IN SELECT p.oid FROM pg_catalog.pg_proc p
                  WHERE p.pronamespace = 'oracompat'::regnamespace AND p.prokind = 'f'
                    AND p.provolatile <> 'v' LOOP
    EXECUTE 'ALTER FUNCTION ' || routine::text || ' PARALLEL SAFE';
  END LOOP;
END $$;

)sql";

// The languages the server names days and months in besides English, which it
// writes itself.
constexpr std::string_view kDateLanguages[] = {"BRAZILIAN PORTUGUESE", "SPANISH"};

template <std::size_t N>
std::string namesArray(const std::array<std::string_view, N>& names) {
    std::string out = "ARRAY[";
    for (std::size_t i = 0; i < N; ++i)
        out += (i > 0 ? ", '" : "'") + std::string(names[i]) + '\'';
    return out + ']';
}

std::string namesCase(std::string_view language, std::string_view kind, const std::string& names) {
    return "    WHEN '" + std::string(language) + '/' + std::string(kind) + "' THEN RETURN " +
           names + ";\n";
}

// Month and day names of a date language in capitals, Sunday the first day:
// the embedded database's own, so both name them alike.
std::string dateNamesFunction() {
    std::string out =
        "CREATE OR REPLACE FUNCTION oracompat.date_names(language text, kind text) "
        "RETURNS text[]\nLANGUAGE plpgsql IMMUTABLE AS $$\nBEGIN\n"
        "  CASE pg_catalog.upper(btrim(language)) || '/' || kind\n";
    for (std::string_view name : kDateLanguages) {
        const sqlite::DateLanguage& language = sqlite::dateLanguage(name);
        out += namesCase(name, "MONTH", namesArray(language.months));
        out += namesCase(name, "MON", namesArray(language.monthAbbreviations));
        out += namesCase(name, "DAY", namesArray(language.days));
        out += namesCase(name, "DY", namesArray(language.dayAbbreviations));
    }
    return out +
           "    ELSE RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL "
           "function';\n  END CASE;\nEND $$;\n";
}

}  // namespace

// Last, so that a script that failed half-way is installed again.
std::string compatibilitySchemaScript() {
    return std::string(kScript) + dateNamesFunction() +
           "CREATE OR REPLACE FUNCTION oracompat.version() RETURNS integer\n"
           "LANGUAGE sql IMMUTABLE AS $$ SELECT " +
           std::to_string(kCompatibilitySchemaVersion) + " $$;\n";
}

}  // namespace db::postgres
