#pragma once

#include <string>
#include <vector>

// Parts of a block that fail outside a statement (a condition, a loop's query
// or bounds, an inner block's declaration), for a block that wrote row 1
// before them; the inner handler writes row 3 through `insertInto`, which
// ends before the values ("INSERT INTO t (id, text) VALUES ").
inline std::vector<std::string> failuresOutsideAStatement(const std::string& insertInto) {
    return {
        "IF 1 / 0 = 1 THEN NULL; END IF; ",
        "IF 1 = 2 THEN NULL; ELSIF 1 / 0 = 1 THEN NULL; ELSE NULL; END IF; ",
        "FOR r IN (SELECT 1 / 0 x FROM dual) LOOP NULL; END LOOP; ",
        "FOR i IN 1 .. 1 / 0 LOOP NULL; END LOOP; ",
        "WHILE 1 / 0 = 1 LOOP NULL; END LOOP; ",
        "LOOP EXIT WHEN 1 / 0 = 1; END LOOP; ",
        "DECLARE v NUMBER := 1 / 0; BEGIN NULL; END; ",
        "DECLARE v NUMBER := 1 / 0; BEGIN NULL; EXCEPTION WHEN OTHERS THEN " + insertInto +
            "(3, 'inner'); END; ",
    };
}
