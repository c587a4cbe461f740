/*
 * Builds one linked GL program from a vertex and a fragment source; a stage that fails to compile
 * or link deletes its own GL object, leaves the driver's log in `error` and yields 0.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

namespace sf::ShaderProgram {
namespace {

unsigned Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // 0 is never the name of a real GL object, so it can stand for failure.
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // While attached, a shader is only flagged for deletion; GL frees it along with the program,
    // leaving the caller one object to own.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace sf::ShaderProgram
