-- The results of Orvik tests on a PostgreSQL server (15 or later): one row per attempt, one row
-- per question of an attempt, as the runner's result record holds them.
--
-- Load it once into the database that is to hold the results, as a superuser:
--     createdb orvik
--     psql -v ON_ERROR_STOP=1 -d orvik -f /usr/share/orvik/orvik-results-schema.sql
--
-- Three group roles, none of which can log in:
--   orvik_owner   owns the schema and its tables;
--   orvik_submit  may only add rows: it can neither read nor change nor delete one, so a
--                 student's computer never sees another student's results;
--   orvik_review  may only read, for teachers.
-- Login roles are made members of one of them, e.g.
--     CREATE ROLE classroom_12 LOGIN PASSWORD '...' IN ROLE orvik_submit;
--     CREATE ROLE teacher_ivanova LOGIN PASSWORD '...' IN ROLE orvik_review;

\set ON_ERROR_STOP on

BEGIN;

DO $$
DECLARE
    wanted text;
BEGIN
    FOREACH wanted IN ARRAY ARRAY['orvik_owner', 'orvik_submit', 'orvik_review'] LOOP
        IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = wanted) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', wanted);
        END IF;
    END LOOP;
END
$$;

CREATE SCHEMA orvik AUTHORIZATION orvik_owner;
SET LOCAL search_path = orvik, pg_catalog;
SET LOCAL ROLE orvik_owner;

CREATE TABLE attempts (
    attempt uuid PRIMARY KEY,
    test_file text NOT NULL CHECK (test_file <> '' AND strpos(test_file, '/') = 0),
    test_sha256 text NOT NULL CHECK (test_sha256 ~ '^[0-9a-f]{64}$'),
    test_number text NOT NULL,
    test_title text NOT NULL,
    test_questions integer NOT NULL CHECK (test_questions >= 0),
    student_name text NOT NULL
        CHECK (char_length(student_name) BETWEEN 1 AND 100 AND student_name = btrim(student_name)
               AND student_name !~ '[[:cntrl:]]'),
    student_class text NOT NULL DEFAULT ''
        CHECK (char_length(student_class) <= 100 AND student_class !~ '[[:cntrl:]]'),
    computer_host text NOT NULL,
    computer_user text NOT NULL,
    started timestamptz NOT NULL,
    finished timestamptz NOT NULL CHECK (finished >= started),
    score_right integer NOT NULL CHECK (score_right >= 0),
    score_of integer NOT NULL CHECK (score_of = test_questions AND score_right <= score_of),
    -- Filled by the server, never by the client: the submit role may not name these columns.
    received timestamptz NOT NULL DEFAULT now(),
    received_from name NOT NULL DEFAULT session_user
);
CREATE INDEX attempts_by_test ON attempts (test_sha256, finished);

CREATE TABLE answers (
    attempt uuid NOT NULL REFERENCES attempts ON DELETE CASCADE,
    question integer NOT NULL CHECK (question >= 1),
    shown integer NOT NULL CHECK (shown >= 1),
    variants integer[] NOT NULL CHECK (array_ndims(variants) IS NULL OR array_ndims(variants) = 1),
    ticked integer[] NOT NULL CHECK (ticked <@ variants),
    right_variants integer[] NOT NULL CHECK (right_variants <@ variants),
    correct boolean NOT NULL,
    PRIMARY KEY (attempt, question)
);

RESET ROLE;

REVOKE ALL ON SCHEMA orvik FROM PUBLIC;
GRANT USAGE ON SCHEMA orvik TO orvik_submit, orvik_review;

-- Column by column, so that the receipt time and role stay the server's.
GRANT INSERT (attempt, test_file, test_sha256, test_number, test_title, test_questions,
              student_name, student_class, computer_host, computer_user, started, finished,
              score_right, score_of)
    ON attempts TO orvik_submit;
GRANT INSERT ON answers TO orvik_submit;

GRANT SELECT ON attempts, answers TO orvik_review;

COMMIT;
