// The text form that scripted runs and injected input share: one step a line, blank lines and lines
// starting with `#` left out, the first word naming the verb, "double quoted" words keeping their
// spaces. Each reader keeps its verbs in one table, a row a verb (its name, how its words are read,
// its handler), and looks them up here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct StepLine {
    int line = 0;      // counted from 1
    std::string text;  // the line as written, trimmed
    std::string verb;  // its first word
    std::string tail;  // what follows the verb, trimmed
};

// The steps of a text, in order.
std::vector<StepLine> readStepLines(const std::string& source);

// Splits a step's words; "double quoted" words may hold spaces. On an unclosed quote: no words, and
// `error` says so.
std::vector<std::string> splitScriptWords(const std::string& line, std::string* error);

// The row of a verb table (an array of rows with a `name`) for `verb`; null for a verb it lacks.
template <class Row, size_t N>
const Row* findStepVerb(const Row (&table)[N], std::string_view verb) {
    for (const Row& row : table)
        if (row.name == verb) return &row;
    return nullptr;
}

}  // namespace app
