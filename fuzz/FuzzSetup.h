#pragma once
// What every fuzz target shares: the shipped assets as the content the input may name, the log
// kept quiet, and a fresh engine for each input so nothing one input leaves behind meets the next.
//
// A target feeds its input to one parser the way the game does with a file a user can change.
// Refusing the input (ContentError) is the parser working; anything else escaping, a crash or a
// sanitizer report is a fault.

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sffuzz {

inline void Prepare() {
    static bool done = [] {
        sf::Log::SetStderr(false);
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        return true;
    }();
    (void)done;
}

/// The input parsed as a content file would be; nothing when the parser refuses it.
inline std::optional<sf::json> Parse(const uint8_t* data, size_t size, const char* name) {
    try {
        return sf::JsonFile::Parse(std::string(reinterpret_cast<const char*>(data), size), name);
    } catch (const sf::ContentError&) {
        return std::nullopt;
    }
}

/// Runs f, taking a refusal of the input as the expected outcome.
template <class F> void Refusable(F&& f) {
    try {
        f();
    } catch (const sf::ContentError&) {
    }
}

}  // namespace sffuzz
