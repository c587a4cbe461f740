#pragma once
// Reading content JSON: a parse error names the file, the line and the column; nesting deeper
// than MaxDepth is refused before it can exhaust anything; errors found later name the file and
// the JSON pointer of the offending value.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace sf {

using json = nlohmann::json;

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonFile {
public:
    static constexpr int MaxDepth = 64;

    /// Parses the file; throws ContentError "file:line:column: what".
    static json Load(const std::string& path);
    /// Parses text that came from displayName.
    static json Parse(const std::string& text, const std::string& displayName);
    /// "file at /pointer: message"
    [[noreturn]] static void Fail(const std::string& file, const std::string& pointer, const std::string& message);
};

}  // namespace sf
