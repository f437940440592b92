// Reading step files into lines and words.
#include "app/drivers/step_verbs.h"

#include <sstream>

namespace app {

namespace {

// Breaks step text down in two separate passes: readStepLines cuts a whole source into trimmed,
// numbered lines, and splitScriptWords cuts one line into words. Trimming drops a carriage return
// as well as blanks, so files with CRLF endings read the same, and a line of blanks alone comes
// out empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

std::vector<StepLine> readStepLines(const std::string& source) {
    std::vector<StepLine> lines;
    std::istringstream in(source);
    std::string raw;
    // n counts skipped blank and `#` lines too, so a line's number matches its place in the
    // source.
    for (int n = 1; std::getline(in, raw); ++n) {
        std::string text = trim(raw);
        if (text.empty() || text[0] == '#') continue;
        size_t sp = text.find_first_of(" \t");
        StepLine l;
        l.line = n;
        l.verb = text.substr(0, sp);
        l.tail = sp == std::string::npos ? std::string() : trim(text.substr(sp));
        l.text = std::move(text);
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<std::string> splitScriptWords(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quote opens only at the start of a word: `a"b c"` gives `a"b` and `c"`, while `""`
        // gives one empty word.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                if (error) *error = "unclosed quote";
                return {};
            }
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos) end = line.size();
            w = line.substr(i, end - i);
            i = end;
        }
        words.push_back(w);
    }
    return words;
}

}  // namespace app
