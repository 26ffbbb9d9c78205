/* Preloaded into the saver by anim_process_bench: notes the monotonic time of
 * every window-surface update, the moment a frame reaches the X server, in
 * the file named by TALMIR_FRAME_LOG (nanoseconds, one a line). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

static FILE* frameLog;

static void NoteFrame(void) {
    static int opened;
    if (!opened) {
        opened = 1;
        const char* path = getenv("TALMIR_FRAME_LOG");
        if (path) frameLog = fopen(path, "w");
    }
    if (!frameLog) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(frameLog, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(frameLog);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*real)(SDL_Window*);
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    NoteFrame();
    return real(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real)
        real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT,
                                                                 "SDL_UpdateWindowSurfaceRects");
    NoteFrame();
    return real(window, rects, count);
}
