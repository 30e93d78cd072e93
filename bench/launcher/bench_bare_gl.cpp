// The floor of the renderer benchmark: the moving scene of bench_lumo_renderers drawn by plain
// OpenGL ES 1.1 code, the fastest way that API allows, in a window presented as the kit presents its
// own (an SDL window with the kit's GLX context, swap interval 0). No renderer that draws the same
// picture on this machine can take less time per frame.
//
// The scene is the benchmark's document: N items in document order (so in drawing order), half
// 16 x 16 Images of one picture with alpha, half 12 x 12 Rectangles of different colours, the Images
// moved along x and the Rectangles along y by the same linear, looping animations, stepped by 1/60 s a
// frame. Each frame rewrites the positions into one vertex array and draws every item with one
// glDrawElements call: one texture holds the picture beside a white texel (the Rectangles sample the
// texel and take their colour from the vertex colour), blended with premultiplied alpha, as the
// scene needs. Frames run back to back.
//
// Run it in an X session (xvfb-run when there is no display):
//   build/bin/bench_bare_gl [--items N] [--frames N] [--warmup N]   (defaults 2000, 300, 30)
// Output, one line on stdout, "key value" pairs that scripts read:
//   baregl items 2000 frames 300 ms_per_frame 1.234 cpu_ms_per_frame 1.2 painted 1
// painted 1 means the last frame, read back before its present, shows the topmost Rectangle's colour
// at its centre and the picture blended over the clear colour where an Image lies uncovered. Exit
// code 0 on success, 1 when there is no GLX ES context or the picture is wrong.
#include "platform/sdl/CCGLXContext.h"

#include <GLES/gl.h>
#include <SDL.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const int kWidth = 640, kHeight = 960;
const double kDt = 0.0166667;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Vertex {
    GLfloat x, y;
    GLfloat u, v;
    GLubyte rgba[4];
};

// One item of the scene: a quad of size pixels moving linearly from `from` to `to` (along x, or
// along y) over duration seconds, again and again.
struct Item {
    float x, y, size;
    float from, to, duration;
    bool alongX;
    bool picture;
    GLubyte rgba[4];
};

// The benchmark document's items (see sceneText in bench_lumo_renderers), in document order.
std::vector<Item> sceneItems(int count) {
    std::vector<Item> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count / 2; ++i) {
        const int x = (i * 37) % 600, y = (i * 53) % 900;
        const int color = 0x204080 + i * 97 % 0xdfbf7f;
        items.push_back({float(x),
                         float(y),
                         16,
                         float(x),
                         float((x + 300) % 640),
                         2.0f,
                         true,
                         true,
                         {255, 255, 255, 255}});
        items.push_back({float(y % 640),
                         float(x),
                         12,
                         float(x),
                         float((x + 300) % 960),
                         1.5f,
                         false,
                         false,
                         {GLubyte(color >> 16), GLubyte(color >> 8), GLubyte(color), 255}});
    }
    return items;
}

float animated(const Item& item, double t) {
    const double phase = std::fmod(t, double(item.duration)) / item.duration;
    return float(item.from + (item.to - item.from) * phase);
}

// The texture: the 16 x 16 picture (255, 200, 0) at alpha 200, premultiplied, at the left, and a
// white texel block at the right.
GLuint makeTexture() {
    std::vector<GLubyte> texels(32 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            GLubyte* p = &texels[size_t((y * 32 + x) * 4)];
            if (x < 16) {
                p[0] = 200, p[1] = 157, p[2] = 0, p[3] = 200;
            } else {
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

// Positions of frame t into the vertex array (the texture coordinates and colours stay).
void place(const std::vector<Item>& items, double t, std::vector<Vertex>& vertices) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const float x = item.alongX ? animated(item, t) : item.x;
        const float y = item.alongX ? item.y : animated(item, t);
        Vertex* q = &vertices[i * 4];
        q[0].x = x, q[0].y = y;
        q[1].x = x + item.size, q[1].y = y;
        q[2].x = x + item.size, q[2].y = y + item.size;
        q[3].x = x, q[3].y = y + item.size;
    }
}

bool near(const GLubyte* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
}

// The read-back check of the last frame (see the header). Clear colour white.
bool pictureIsRight(const std::vector<Item>& items, double t) {
    auto pixelAt = [](float x, float y, GLubyte* out) {
        glReadPixels(GLint(x), kHeight - 1 - GLint(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
    };
    const Item& top = items.back();
    GLubyte p[4];
    pixelAt(top.x + top.size / 2, animated(top, t) + top.size / 2, p);
    if (!near(p, top.rgba[0], top.rgba[1], top.rgba[2]))
        return false;
    // An Image with nothing drawn over its centre: the picture over white.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].picture)
            continue;
        const float cx = animated(items[i], t) + 8, cy = items[i].y + 8;
        bool covered = false;
        for (size_t j = i + 1; j < items.size() && !covered; ++j) {
            const float x = items[j].alongX ? animated(items[j], t) : items[j].x;
            const float y = items[j].alongX ? items[j].y : animated(items[j], t);
            covered =
                cx >= x - 1 && cx <= x + items[j].size + 1 && cy >= y - 1 && cy <= y + items[j].size + 1;
        }
        if (covered || cx >= kWidth || cy >= kHeight)
            continue;
        pixelAt(cx, cy, p);
        return near(p, 255, 212, 55); // (200, 157, 0) + 55/255 of white
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    int count = 2000, frames = 300, warmup = 30;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--items") && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_bare_gl [--items N] [--frames N] [--warmup N]\n");
            return 2;
        }
    }
    if (count < 2 || count > 16000 || frames < 1 || warmup < 0) {
        std::fprintf(stderr, "bench_bare_gl: items must be 2..16000 (16-bit indices), frames at least 1\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_gl: SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare GL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_HIDDEN);
    cocos2d::CCGLXContext* context = window ? cocos2d::CCGLXContext::create(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_bare_gl: no GLX OpenGL ES 1.1 context (run it on an X display)\n");
        return 1;
    }
    SDL_ShowWindow(window);

    const std::vector<Item> items = sceneItems(count);
    std::vector<Vertex> vertices(items.size() * 4);
    std::vector<GLushort> indices(items.size() * 6);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // The picture's texels, or the middle of the white block.
        const GLfloat u0 = item.picture ? 0.0f : 0.75f, u1 = item.picture ? 0.5f : 0.75f;
        const GLfloat v0 = item.picture ? 0.0f : 0.5f, v1 = item.picture ? 1.0f : 0.5f;
        const GLfloat uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int k = 0; k < 4; ++k) {
            Vertex& v = vertices[i * 4 + size_t(k)];
            v.u = uv[k][0], v.v = uv[k][1];
            std::memcpy(v.rgba, item.rgba, 4);
        }
        const GLushort base = GLushort(i * 4);
        const GLushort quad[6] = {base, GLushort(base + 1), GLushort(base + 2),
                                  base, GLushort(base + 2), GLushort(base + 3)};
        std::memcpy(&indices[i * 6], quad, sizeof quad);
    }

    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    const GLuint texture = makeTexture();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), vertices[0].rgba);

    double startWall = 0, startCpu = 0;
    bool right = false;
    const int total = warmup + frames;
    for (int frame = 0; frame < total; ++frame) {
        if (frame == warmup) {
            startWall = wallSeconds();
            startCpu = cpuSeconds();
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const double t = frame * kDt;
        place(items, t, vertices);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, indices.data());
        if (frame == total - 1)
            right = pictureIsRight(items, t);
        context->swapBuffers();
    }
    const double wall = wallSeconds() - startWall, cpu = cpuSeconds() - startCpu;
    std::printf("baregl items %d frames %d ms_per_frame %.3f cpu_ms_per_frame %.3f painted %d\n", count,
                frames, wall * 1000.0 / frames, cpu * 1000.0 / frames, right ? 1 : 0);
    glDeleteTextures(1, &texture);
    delete context;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return right ? 0 : 1;
}
