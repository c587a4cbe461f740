#pragma once
// ShaderProgram: compiles and links a GLSL vertex/fragment pair, for every part of the engine
// that draws with its own shaders.

#include <string>

namespace sf::ShaderProgram {

/// The linked program, or 0 with the compiler's or linker's message in `error`.
unsigned Link(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace sf::ShaderProgram
