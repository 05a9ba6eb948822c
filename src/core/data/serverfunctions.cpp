/*
 * Holds one SQL script that creates, in the quorvex schema, PostgreSQL versions of the file
 * engine's date(), strftime(), substr() of a date and ifnull(). date() reads its text as 'now' or
 * the first ten characters cast to a date, then applies each modifier in order; any text that will
 * not cast and any unknown modifier give NULL rather than an error. strftime() builds its text
 * from the date date() returns, and the date-typed overloads only cast their argument to text and
 * call the text versions, so both kinds of column take the same path.
 */
#include "serverfunctions.h"

namespace server {

// Written in the server's own language; each answers as the file engine's function of the same
// name does for the arguments the report templates give it (docs/templates.md lists them).
QString functionsSql() {
    // Worked cases: modifier "weekday 1" on a day whose dow is 3 moves it (1 - 3 + 7) % 7 = 5 days
    // ahead, and on a day already of dow 1 it moves 0; "-2 months" reads amount -2 and unit month
    // into make_interval; in strftime %H, %M and %S are always "00" because only a date is kept,
    // an unknown letter is copied with its '%', and a '%' at the very end is copied as is.
    return QStringLiteral(R"sql(
CREATE FUNCTION quorvex.date(t text, VARIADIC modifiers text[] DEFAULT '{}') RETURNS date
LANGUAGE plpgsql STABLE AS $fn$
DECLARE
    d date;
    m text;
    amount integer;
    unit text;
BEGIN
    IF t IS NULL THEN
        RETURN NULL;
    END IF;
    IF pg_catalog.lower(pg_catalog.btrim(t)) = 'now' THEN
        d := CURRENT_DATE;
    ELSE
        BEGIN
            d := pg_catalog.substr(pg_catalog.btrim(t), 1, 10)::date;
        EXCEPTION WHEN others THEN
            RETURN NULL;
        END;
    END IF;
    FOREACH m IN ARRAY modifiers LOOP
        m := pg_catalog.lower(pg_catalog.btrim(m));
        IF m = 'start of month' THEN
            d := pg_catalog.date_trunc('month', d)::date;
        ELSIF m = 'start of year' THEN
            d := pg_catalog.date_trunc('year', d)::date;
        ELSIF m IN ('start of day', 'localtime', 'utc') THEN
            NULL;
        ELSIF m ~ '^[+-]?[0-9]+ *(day|month|year)s?$' THEN
            amount := pg_catalog.substring(m, '^[+-]?[0-9]+')::integer;
            unit := pg_catalog.substring(m, '(day|month|year)');
            d := (d + pg_catalog.make_interval(
                        years => CASE unit WHEN 'year' THEN amount ELSE 0 END,
                        months => CASE unit WHEN 'month' THEN amount ELSE 0 END,
                        days => CASE unit WHEN 'day' THEN amount ELSE 0 END))::date;
        ELSIF m ~ '^weekday [0-6]$' THEN
            d := d + ((pg_catalog.substr(m, 9)::integer
                       - pg_catalog.date_part('dow', d)::integer + 7) % 7);
        ELSE
            RETURN NULL;
        END IF;
    END LOOP;
    RETURN d;
END
$fn$;

CREATE FUNCTION quorvex.date(t date, VARIADIC modifiers text[] DEFAULT '{}') RETURNS date
LANGUAGE sql STABLE AS $fn$ SELECT quorvex.date(t::text, VARIADIC modifiers) $fn$;

CREATE FUNCTION quorvex.strftime(format text, t text, VARIADIC modifiers text[] DEFAULT '{}')
RETURNS text LANGUAGE plpgsql STABLE AS $fn$
DECLARE
    d date := quorvex.date(t, VARIADIC modifiers);
    out text := '';
    i integer := 1;
    c text;
BEGIN
    IF d IS NULL OR format IS NULL THEN
        RETURN NULL;
    END IF;
    WHILE i <= pg_catalog.length(format) LOOP
        c := pg_catalog.substr(format, i, 1);
        IF c = '%' AND i < pg_catalog.length(format) THEN
            i := i + 1;
            c := pg_catalog.substr(format, i, 1);
            out := out || CASE c
                WHEN 'Y' THEN pg_catalog.to_char(d, 'YYYY')
                WHEN 'm' THEN pg_catalog.to_char(d, 'MM')
                WHEN 'd' THEN pg_catalog.to_char(d, 'DD')
                WHEN 'j' THEN pg_catalog.to_char(d, 'DDD')
                WHEN 'w' THEN pg_catalog.date_part('dow', d)::integer::text
                WHEN 'H' THEN '00' WHEN 'M' THEN '00' WHEN 'S' THEN '00'
                WHEN '%' THEN '%'
                ELSE '%' || c END;
        ELSE
            out := out || c;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN out;
END
$fn$;

CREATE FUNCTION quorvex.strftime(format text, t date, VARIADIC modifiers text[] DEFAULT '{}')
RETURNS text LANGUAGE sql STABLE AS $fn$
SELECT quorvex.strftime(format, t::text, VARIADIC modifiers) $fn$;

CREATE FUNCTION quorvex.substr(t date, start integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $fn$ SELECT pg_catalog.substr(t::text, start) $fn$;

CREATE FUNCTION quorvex.substr(t date, start integer, count integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $fn$ SELECT pg_catalog.substr(t::text, start, count) $fn$;

CREATE FUNCTION quorvex.ifnull(a anyelement, b anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE AS $fn$ SELECT coalesce(a, b) $fn$;
)sql");
}

} // namespace server
