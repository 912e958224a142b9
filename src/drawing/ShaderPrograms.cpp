#include "drawing/ShaderPrograms.h"

#include "platform/RegularFile.h"

#include <GL/glew.h>

#include <iostream>
#include <vector>

void ShaderPrograms::nullUniform1i(int, int) {}
void ShaderPrograms::nullUniform1f(int, float) {}
unsigned ShaderPrograms::nullCreateShaderObject(unsigned) {
    return 0;
}
void ShaderPrograms::nullShaderSource(unsigned, int, const char**, const int*) {}
void ShaderPrograms::nullCompileShader(unsigned) {}
unsigned ShaderPrograms::nullCreateProgramObject() {
    return 0;
}
void ShaderPrograms::nullAttachObject(unsigned, unsigned) {}
void ShaderPrograms::nullLinkProgram(unsigned) {}
int ShaderPrograms::nullGetUniformLocation(unsigned, const char*) {
    return 0;
}
void ShaderPrograms::nullUseProgramObject(unsigned) {}

void ShaderPrograms::setup(bool disabled) {
    available = !disabled && glUniform1iARB && glUniform1fARB && glCreateShaderObjectARB &&
                glShaderSourceARB && glCompileShaderARB && glCreateProgramObjectARB &&
                glAttachObjectARB && glLinkProgramARB && glGetUniformLocationARB &&
                glUseProgramObjectARB;
    if (available) {
        std::cout << "Shader support: OpenGL shaders available." << std::endl;
        gl = EntryPoints{glUniform1iARB,       glUniform1fARB,     glCreateShaderObjectARB,
                         glShaderSourceARB,    glCompileShaderARB, glCreateProgramObjectARB,
                         glAttachObjectARB,    glLinkProgramARB,   glGetUniformLocationARB,
                         glUseProgramObjectARB};
    } else {
        std::cout << "Shader support: OpenGL shaders *NOT* available." << std::endl;
        gl = EntryPoints();
    }
}

std::string ShaderPrograms::loadShaderFile(const std::string& name) {
    RegularFile file(name, RegularFile::TextLimit);
    std::string content;
    file.readAll(content);
    return content;
}

void ShaderPrograms::printInfoLog(unsigned object) {
    if (!available || !glGetObjectParameterivARB || !glGetInfoLogARB)
        return;
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0)
        return;
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, log.data());
    std::cout << log.data() << std::endl;
}

unsigned ShaderPrograms::load(const std::string& vertexFile, const std::string& fragmentFile) {
    if (!available)
        return 0;
    unsigned vertex = gl.createShaderObject(GL_VERTEX_SHADER_ARB);
    unsigned fragment = gl.createShaderObject(GL_FRAGMENT_SHADER_ARB);
    std::string vertexSource = loadShaderFile(vertexFile);
    std::string fragmentSource = loadShaderFile(fragmentFile);
    const char* source = vertexSource.c_str();
    gl.shaderSource(vertex, 1, &source, nullptr);
    source = fragmentSource.c_str();
    gl.shaderSource(fragment, 1, &source, nullptr);
    gl.compileShader(vertex);
    gl.compileShader(fragment);
    unsigned program = gl.createProgramObject();
    gl.attachObject(program, vertex);
    gl.attachObject(program, fragment);
    gl.linkProgram(program);

    std::cout << "OpenGLDrawer Shader InfoLog:" << std::endl;
    std::cout << "----------------------------" << std::endl;
    std::cout << vertexFile << ":" << std::endl;
    printInfoLog(vertex);
    std::cout << fragmentFile << ":" << std::endl;
    printInfoLog(fragment);

    baseUniform = gl.getUniformLocation(program, "base");
    secondUniform = gl.getUniformLocation(program, "second");
    shaderParamUniform = gl.getUniformLocation(program, "shaderParam");
    return program;
}

void ShaderPrograms::use(unsigned program, float param) {
    gl.useProgramObject(program);
    current = program;
    // The fixed-function pipeline (program 0) has no uniforms to set.
    if (program != 0 && shaderParamUniform != -1)
        gl.uniform1f(shaderParamUniform, param);
}

void ShaderPrograms::setUniform(int location, int value) {
    // OpenGL ignores location -1 anyway; skipping it keeps the error flag clean.
    if (location != -1)
        gl.uniform1i(location, value);
}
