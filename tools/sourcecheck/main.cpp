// Source checks that the compiler does not make:
//   layers   every #include "..." of a layer folder names its own folder or one below it
//   co_await no lambda or std::function temporary is written inside a co_await expression (GCC 12
//            destroys such a temporary twice; name the awaitable first)
// Usage: plinkora_sourcecheck --root DIR --layers "engine util ... ui ui/ingame ..."
//                             [--also "tests tools bench"]   (co_await check only)
// Prints file:line: message for each problem and exits 1 when there is one.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Splits on whitespace and drops trailing slashes, so "ui/" and "ui" name the same folder. Under
// needs the form without the slash.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        while (!w.empty() && w.back() == '/') {
            w.pop_back();
        }
        out.push_back(w);
    }
    return out;
}

bool IsSource(const fs::path& p) {
    const auto ext = p.extension();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl";
}

// The character after the prefix must be '/', so "ui2/a.h" is not under "ui". A folder is not
// under itself either, because the path has to be longer; that also keeps the index in range.
bool Under(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

// Index of the layer that holds `path` (relative, '/'-separated): the longest folder it sits in.
int LayerOf(std::string_view path, const std::vector<std::string>& layers) {
    // The index is also the rank: a folder earlier in --layers is lower. With "ui ui/ingame", the
    // path "ui/ingame/a.h" matches both and gets the longer one. -1 means that no layer holds the
    // path.
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (Under(path, layers[i]) && layers[i].size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = layers[i].size();
        }
    }
    return best;
}

// The text with comments, string and character literals blanked out (newlines kept), so the
// co_await scan never matches inside them.
std::string Code(const std::string& text) {
    // Characters are overwritten and never removed, so a position in the result is the same
    // position in the source and LineAt can give the real line.
    std::string out = text;
    enum { kCode, kLine, kBlock, kString, kChar, kRaw } state = kCode;
    std::string rawEnd;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
            case kCode:
                if (c == '/' && next == '/') {
                    state = kLine;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    state = kBlock;
                    out[i] = ' ';
                } else if (c == 'R' && next == '"' &&
                           (i == 0 || !(std::isalnum(text[i - 1]) || text[i - 1] == '_'))) {
                    const std::size_t open = text.find('(', i + 2);
                    if (open == std::string::npos) {
                        break;
                    }
                    // A raw string ends only at its own delimiter: R"x( must be closed by )x".
                    // Quotes and backslashes before that are plain text, which is why it needs a
                    // state of its own.
                    rawEnd = ")" + text.substr(i + 2, open - i - 2) + "\"";
                    state = kRaw;
                } else if (c == '"') {
                    // The quote marks themselves stay in the output and only the text between them
                    // is blanked.
                    state = kString;
                } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
                    state = kChar;  // a digit before it is a separator (1'000)
                }
                break;
            case kLine:
                if (c == '\n') {
                    state = kCode;
                } else {
                    out[i] = ' ';
                }
                break;
            case kBlock:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case kString:
            case kChar:
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && text[i + 1] != '\n') {
                        out[++i] = ' ';
                    }
                } else if ((state == kString && c == '"') || (state == kChar && c == '\'')) {
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case kRaw:
                if (text.compare(i, rawEnd.size(), rawEnd) == 0) {
                    i += rawEnd.size() - 1;
                    state = kCode;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// Lines count from 1, as editors and compilers show them. Each call counts from the start of the
// text, which is cheap enough because it runs only when a problem is found.
int LineAt(const std::string& text, std::size_t pos) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A lambda introducer at `pos` ('['): not a subscript (nothing that ends an operand before it) and
// not an attribute ("[["), followed after its closing bracket by '(', '{', "mutable" or "->".
bool LambdaAt(const std::string& code, std::size_t pos, std::size_t end) {
    // Looks back past spaces to what comes before the bracket. In a[i] or f()[0] that is the end
    // of an operand, so it is a subscript; in Run([x] { ... }) it is '(' and the check goes on.
    std::size_t before = pos;
    while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) {
        --before;
    }
    if (before > 0) {
        const char p = code[before - 1];
        // '[' in front marks the second bracket of an attribute, whose first one is turned down by
        // the test after this.
        if (IsWordChar(p) || p == ')' || p == ']' || p == '[') {
            return false;
        }
    }
    if (pos + 1 < end && code[pos + 1] == '[') {
        return false;
    }
    // Counts nested brackets so that a capture such as [v = a[0]] ends at the outer ']' and not at
    // the first one.
    int depth = 0;
    std::size_t close = pos;
    for (; close < end; ++close) {
        if (code[close] == '[') {
            ++depth;
        } else if (code[close] == ']' && --depth == 0) {
            break;
        }
    }
    if (close >= end) {
        return false;
    }
    std::size_t after = close + 1;
    while (after < end && std::isspace(static_cast<unsigned char>(code[after]))) {
        ++after;
    }
    if (after >= end) {
        return false;
    }
    // This last test sorts out brackets that only look like a capture list, such as auto& [a, b] =
    // pair, where '=' follows.
    return code[after] == '(' || code[after] == '{' || code.compare(after, 7, "mutable") == 0 ||
           code.compare(after, 2, "->") == 0;
}

// One finding, kept until all folders are scanned and then printed as file:line: message. `file`
// is relative to the root.
struct Problem {
    std::string file;
    int line;
    std::string message;
};

void CheckCoAwait(const std::string& rel, const std::string& text, std::vector<Problem>& out) {
    // The search works on the blanked text, so the word in a comment or an ordinary string is not
    // taken for an expression.
    const std::string code = Code(text);
    constexpr std::string_view kWord = "co_await";
    for (std::size_t pos = code.find(kWord); pos != std::string::npos; pos = code.find(kWord, pos + 1)) {
        // Both neighbours are checked, so a longer identifier that contains the word is passed
        // over. At the start or end of the text there is no neighbour to test.
        if ((pos > 0 && IsWordChar(code[pos - 1])) ||
            (pos + kWord.size() < code.size() && IsWordChar(code[pos + kWord.size()]))) {
            continue;
        }
        // The expression runs to the ';' (or ',') at its own depth, or to a bracket it did not open.
        std::size_t end = pos + kWord.size();
        int depth = 0;
        // In Use(co_await Get(a, b), c) the comma between a and b is at depth 1 and is passed,
        // while the one before c is at depth 0 and ends the expression. Semicolons inside a lambda
        // body are passed in the same way.
        for (; end < code.size(); ++end) {
            const char c = code[end];
            if (c == '(' || c == '[' || c == '{') {
                ++depth;
            } else if (c == ')' || c == ']' || c == '}') {
                if (depth == 0) {
                    break;
                }
                --depth;
            } else if ((c == ';' || c == ',') && depth == 0) {
                break;
            }
        }
        for (std::size_t i = pos; i < end; ++i) {
            // One finding for each co_await is enough, since naming the awaitable deals with the
            // whole expression, so the loop stops at the first match.
            if (code[i] == '[' && LambdaAt(code, i, end)) {
                out.push_back({rel, LineAt(code, i),
                               "a lambda inside a co_await expression; name the awaitable first"});
                break;
            }
            // 14 is the length of "std::function<"; the two must change together.
            if (code.compare(i, 14, "std::function<") == 0) {
                out.push_back(
                    {rel, LineAt(code, i),
                     "a std::function temporary inside a co_await expression; name the awaitable first"});
                break;
            }
        }
    }
}

void CheckIncludes(const fs::path& root, const std::string& rel, const std::string& text,
                   const std::vector<std::string>& layers, std::vector<Problem>& out) {
    // Must not be -1, because it is used as an index in the message below. main makes sure of that
    // by skipping layer files that belong to no layer.
    const int own = LayerOf(rel, layers);
    // Reads the raw text and not the result of Code, which would have blanked the quoted path this
    // check is looking for.
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') {
            continue;
        }
        // Spaces are allowed between '#' and the word, as in "#  include", which is common inside
        // nested #if blocks.
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
            continue;
        }
        const std::size_t open = line.find('"', i + 7);
        // When there is no opening quote, `close` takes the same npos, so one test below covers
        // both cases. Includes in angle brackets carry no quotes and are skipped there.
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) {
            continue;
        }
        const std::string target = line.substr(open + 1, close - open - 1);
        // A path next to the including file stays in its folder.
        if (fs::exists((root / rel).parent_path() / target) && !fs::exists(root / target)) {
            continue;
        }
        // With layers "engine util ui", a file in util may include "engine/a.h" (0 against its own
        // 1) but not "ui/b.h" (2). An equal index is the file's own folder and is allowed.
        const int layer = LayerOf(target, layers);
        if (layer < 0) {
            out.push_back({rel, lineNo, "includes \"" + target + "\", which is in no layer folder"});
        } else if (layer > own) {
            out.push_back({rel, lineNo,
                           "folder " + layers[static_cast<std::size_t>(own)] + " includes \"" + target +
                               "\" from " + layers[static_cast<std::size_t>(layer)] + ", a folder above it"});
        }
    }
}

std::string ReadAll(const fs::path& p) {
    // Binary mode leaves the bytes as they are. A '\r' at the end of a line does not disturb
    // CheckIncludes, which stops at the closing quote.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = ".";
    std::vector<std::string> layers;
    std::vector<std::string> also;
    // Options come in pairs of flag and value, so the loop moves two at a time.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--root") {
            root = argv[i + 1];
        } else if (flag == "--layers") {
            layers = Words(argv[i + 1]);
        } else if (flag == "--also") {
            also = Words(argv[i + 1]);
        } else {
            // Exit code 2 means a wrong call, which a build script can tell apart from 1, problems
            // found.
            std::cerr << "sourcecheck: unknown option " << flag << "\n";
            return 2;
        }
    }
    if (layers.empty() || !fs::is_directory(root)) {
        std::cerr << "sourcecheck: needs --root DIR and --layers \"a b c\"\n";
        return 2;
    }

    std::vector<Problem> problems;
    std::size_t files = 0;
    auto scan = [&](const std::string& folder, bool layerFolder) {
        const fs::path dir = root / folder;
        // A listed folder that does not exist is passed over without a message, so one list can
        // serve trees that lack some of the folders.
        if (!fs::is_directory(dir)) {
            return;
        }
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                paths.push_back(entry.path());
            }
        }
        // The directory iterator promises no order; sorting makes the report the same from run to
        // run.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& p : paths) {
            // The generic form has '/' on every platform, which Under and the layer names depend
            // on.
            const std::string rel = fs::relative(p, root).generic_string();
            if (layerFolder && LayerOf(rel, layers) < 0) {
                continue;
            }
            const std::string text = ReadAll(p);
            ++files;
            // The --also folders have no place in the layer order, so their files get the co_await
            // check alone.
            if (layerFolder) {
                CheckIncludes(root, rel, text, layers, problems);
            }
            CheckCoAwait(rel, text, problems);
        }
    };
    for (const std::string& layer : layers) {
        // A nested layer's files are scanned with its parent folder.
        bool nested = false;
        for (const std::string& other : layers) {
            // A layer does not count as under itself, so it need not be left out of this loop. For
            // "ui ui/ingame" only "ui" is scanned, and its files are each read once.
            nested = nested || Under(layer, other);
        }
        if (!nested) {
            scan(layer, true);
        }
    }
    for (const std::string& folder : also) {
        scan(folder, false);
    }

    for (const Problem& p : problems) {
        std::cout << p.file << ":" << p.line << ": " << p.message << "\n";
    }
    // The summary appears only with problems, so a run without any prints nothing and returns 0.
    if (!problems.empty()) {
        std::cout << "sourcecheck: " << problems.size() << " problem(s) in " << files << " files\n";
        return 1;
    }
    return 0;
}
