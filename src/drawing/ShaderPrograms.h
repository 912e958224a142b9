#pragma once

#include <string>

// The drawer's GLSL programs through the ARB entry points, or, where the OpenGL implementation
// has none, through do-nothing stand-ins so that every call stays valid. A loaded program's
// samplers are "base" (unit 0) and "second" (unit 1), its one parameter "shaderParam".
// The entry table uses the plain C types that match the ARB prototypes on this platform
// (GLhandleARB is unsigned int, GLint int, GLsizei int), so this header needs no OpenGL header.
class ShaderPrograms {
  public:
    typedef void (*Uniform1iFunction)(int location, int value);
    typedef void (*Uniform1fFunction)(int location, float value);
    typedef unsigned (*CreateShaderObjectFunction)(unsigned type);
    typedef void (*ShaderSourceFunction)(unsigned shader, int count, const char** strings,
                                         const int* lengths);
    typedef void (*CompileShaderFunction)(unsigned shader);
    typedef unsigned (*CreateProgramObjectFunction)();
    typedef void (*AttachObjectFunction)(unsigned program, unsigned shader);
    typedef void (*LinkProgramFunction)(unsigned program);
    typedef int (*GetUniformLocationFunction)(unsigned program, const char* name);
    typedef void (*UseProgramObjectFunction)(unsigned program);

    // Installs the ARB entry points when GLEW has them and disabled is false, else the
    // stand-ins, and says which on the standard output.
    void setup(bool disabled);
    bool isAvailable() const { return available; }

    // Compiles and links the two files (0 without shaders), the logs on the standard output.
    unsigned load(const std::string& vertexFile, const std::string& fragmentFile);
    void use(unsigned program, float param);
    // Whether a program other than the fixed-function pipeline draws at present.
    bool isInUse() const { return current != 0; }
    // The samplers of the last loaded program onto units 0 and 1.
    void bindBaseUnit() { setUniform(baseUniform, 0); }
    void bindSecondUnit() { setUniform(secondUniform, 1); }

    // The whole file, or empty when it cannot be read.
    static std::string loadShaderFile(const std::string& name);
    void printInfoLog(unsigned object);

    static void nullUniform1i(int location, int value);
    static void nullUniform1f(int location, float value);
    static unsigned nullCreateShaderObject(unsigned type);
    static void nullShaderSource(unsigned shader, int count, const char** strings,
                                 const int* lengths);
    static void nullCompileShader(unsigned shader);
    static unsigned nullCreateProgramObject();
    static void nullAttachObject(unsigned program, unsigned shader);
    static void nullLinkProgram(unsigned program);
    static int nullGetUniformLocation(unsigned program, const char* name);
    static void nullUseProgramObject(unsigned program);

  private:
    void setUniform(int location, int value);

    bool available = true;
    unsigned current = 0;
    int baseUniform = -1;
    int secondUniform = -1;
    int shaderParamUniform = -1;
    // The entry points in use, the stand-ins until setup finds the real ones (setup lists them
    // in this order).
    struct EntryPoints {
        Uniform1iFunction uniform1i = nullUniform1i;
        Uniform1fFunction uniform1f = nullUniform1f;
        CreateShaderObjectFunction createShaderObject = nullCreateShaderObject;
        ShaderSourceFunction shaderSource = nullShaderSource;
        CompileShaderFunction compileShader = nullCompileShader;
        CreateProgramObjectFunction createProgramObject = nullCreateProgramObject;
        AttachObjectFunction attachObject = nullAttachObject;
        LinkProgramFunction linkProgram = nullLinkProgram;
        GetUniformLocationFunction getUniformLocation = nullGetUniformLocation;
        UseProgramObjectFunction useProgramObject = nullUseProgramObject;
    };
    EntryPoints gl;
};
