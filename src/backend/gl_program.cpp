/*
 * Builds GLSL programs and reads the clock that GL work is timed with. Build compiles both stages
 * through Compile, links them and stores the id only once all of it succeeded, so an id of 0 means
 * there is no program. Uniform, Use and the destructor work from that id, and need the GL context
 * current as Build does.
 */
#include "backend/gl_program.h"

#include <ctime>
#include <string>

#include "engine/core/log.h"

namespace boltsquad {

double ThreadCpuSeconds() {
    timespec t{};
#ifdef __EMSCRIPTEN__
    // A page cannot read its thread's CPU time; everything runs on the page's one thread.
    clock_gettime(CLOCK_MONOTONIC, &t);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

namespace {

GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    // GL joins the two strings, which puts the header's #version line first, as GLSL requires;
    // `source` must not bring its own.
    const char* sources[] = {ShaderHeader, source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Warning(std::string("backend: the ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader of \"" + name + "\" does not compile: " + log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves the object empty rather than on its
    // former shaders.
    if (_id) glDeleteProgram(_id);
    _id = 0;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so errors in both reach the log in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader until its program is deleted, so the shaders can be released
    // here whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        Log::Warning(std::string("backend: the program \"") + name + "\" does not link: " + log);
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const { return _id ? glGetUniformLocation(_id, name) : -1; }

void GlProgram::Use() const { glUseProgram(_id); }

}  // namespace boltsquad
