/*
 * Walks a parsed document by handing out child readers, each holding a pointer to its value and a
 * JSON pointer one step longer than its parent's, so a failure can name its exact place. The JSON
 * is not copied, so the document must outlive its readers. The checks return the reader itself and
 * can be chained.
 */
#include "platform/content/JsonReader.h"

namespace sf {
namespace {
// RFC 6901: "~" and "/" inside a key are escaped.
std::string Escape(const std::string& key) {
    // One pass, so the "~" just written is not escaped again: "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

const JsonReader& JsonReader::ExpectObject(const std::string& what) const {
    if (!_j->is_object()) Fail("expected " + what + ", not " + Describe());
    return *this;
}

const JsonReader& JsonReader::ExpectArray(const std::string& what) const {
    if (!_j->is_array()) Fail("expected " + what + ", not " + Describe());
    return *this;
}

const JsonReader& JsonReader::OnlyKeys(std::initializer_list<const char*> keys) const {
    // A value that is not an object passes here; ExpectObject is the check that refuses it.
    if (!_j->is_object()) return *this;
    for (auto& [k, v] : _j->items()) {
        bool known = k == "comment" || k.rfind("//", 0) == 0;
        std::string list;
        for (const char* key : keys) {
            known = known || k == key;
            list += (list.empty() ? "" : ", ") + std::string(key);
        }
        // Points at the offending key rather than at the object that holds it.
        if (!known) JsonFile::Fail(_file, _ptr + "/" + Escape(k), "unknown key \"" + k + "\" (expected " + list + ")");
    }
    return *this;
}

JsonReader JsonReader::operator[](const std::string& key) const {
    if (!_j->is_object()) Fail("expected an object with \"" + key + "\", not " + Describe());
    auto it = _j->find(key);
    if (it == _j->end()) Fail("missing \"" + key + "\"");
    return JsonReader(*it, _file, _ptr + "/" + Escape(key));
}

JsonReader JsonReader::operator[](size_t i) const {
    if (!_j->is_array()) Fail("expected an array, not " + Describe());
    // Index 2 on a two-element array gives "expected at least 3 elements, not 2".
    if (i >= _j->size()) Fail("expected at least " + std::to_string(i + 1) + " elements, not " + std::to_string(_j->size()));
    return JsonReader((*_j)[i], _file, _ptr + "/" + std::to_string(i));
}

// A scalar or null gives an empty list, not a failure. Object members come in key order, because
// json keeps them sorted.
std::vector<JsonReader> JsonReader::Elements() const {
    std::vector<JsonReader> out;
    if (_j->is_array())
        for (size_t i = 0; i < _j->size(); ++i) out.emplace_back((*_j)[i], _file, _ptr + "/" + std::to_string(i));
    else if (_j->is_object())
        for (auto& [k, v] : _j->items()) out.emplace_back(v, _file, _ptr + "/" + Escape(k));
    return out;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
    std::vector<std::pair<std::string, JsonReader>> out;
    if (_j->is_object())
        for (auto& [k, v] : _j->items()) out.emplace_back(k, JsonReader(v, _file, _ptr + "/" + Escape(k)));
    return out;
}

}  // namespace sf
