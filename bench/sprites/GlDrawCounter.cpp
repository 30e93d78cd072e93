// Preloaded into a benchmark's `lumo run` to count the GL ES draw calls of the whole run (printed to
// standard error at exit as "gl draw calls: N"). Calls go on to the real library.
#include <GLES/gl.h>

#include <cstdio>
#include <dlfcn.h>

namespace {

unsigned long long s_calls = 0;

struct Report {
    ~Report() { std::fprintf(stderr, "gl draw calls: %llu\n", s_calls); }
} s_report;

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

GL_API void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static auto real = next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++s_calls;
    real(mode, first, count);
}

GL_API void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static auto real = next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++s_calls;
    real(mode, count, type, indices);
}
}
