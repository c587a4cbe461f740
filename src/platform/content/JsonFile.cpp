#include "platform/content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace sf {
namespace {

// Line and column of a byte offset, for messages.
void LineColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else ++column;
    }
}

}  // namespace

json JsonFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

json JsonFile::Parse(const std::string& text, const std::string& displayName) {
    // Depth is checked before the parser descends; the parser itself keeps its own stack.
    int depth = 0;
    bool inString = false, escape = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > MaxDepth) {
                size_t line, col;
                LineColumn(text, i, line, col);
                throw ContentError(displayName + ":" + std::to_string(line) + ":" + std::to_string(col) +
                                   ": nesting deeper than " + std::to_string(MaxDepth) + " levels");
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        size_t line, col;
        LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, col);
        std::string what = e.what();
        // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        auto colon = what.find(": ", what.find("parse error"));
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        throw ContentError(displayName + ":" + std::to_string(line) + ":" + std::to_string(col) +
                           ": malformed JSON: " + detail);
    } catch (const json::exception& e) {
        // A number too large for a double ("1e400") is refused by the parser as out of range.
        std::string what = e.what();
        auto close = what.find("] ");
        throw ContentError(displayName + ": malformed JSON: " + (close == std::string::npos ? what : what.substr(close + 2)));
    }
}

void JsonFile::Fail(const std::string& file, const std::string& pointer, const std::string& message) {
    throw ContentError(file + " at " + (pointer.empty() ? "/" : pointer) + ": " + message);
}

}  // namespace sf
