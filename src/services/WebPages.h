#pragma once
// WebPages: the web addresses the game opens — the privacy pages of its maker and partners and
// its store page — kept as configuration in assets/config/app.json ("webPages", and "storePage",
// an address template whose "{0}" takes the app's package identifier). Pages open through the
// device, which opens only http and https addresses.

#include <string>

class WebPages {
public:
    /// The address configured under that name; empty (and an error line) when there is none.
    static std::string Address(const std::string& name);
    /// Opens the named page; false when it is not configured or was refused.
    static bool Open(const std::string& name);
    /// The store page of this app: the template with the package identifier in place of "{0}".
    static std::string StorePage();
    /// The template with every "{0}" replaced by the value.
    static std::string Fill(const std::string& addressTemplate, const std::string& value);
};
