// Preloaded by android/check-on-host into the process that runs libmain.so on the host: notes every
// file under JT_ASSET_ROOT that is opened, and every one that becomes an SDL RWops, in JT_ASSET_LOG,
// one line each: "open PATH", "dir PATH" or "rwops PATH" (PATH relative to the root).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Stands between the program and the real open and RWops functions: a wrapper passes its path to
// note, then hands its arguments on unchanged and returns the real result. The real function is
// looked up at the first call and kept in a static pointer. The open wrappers log before they
// call, so an attempt that fails is logged too. Paths outside the root, or a missing environment
// variable, leave no line but never stop the call.
typedef struct SDL_RWops SDL_RWops;

// SDL's own function: the next definition, or, where libmain.so was loaded with its libraries kept
// out of the global scope (ctypes does so), the one of the SDL library already loaded.
static void* sdl_symbol(const char* name) {
    // RTLD_NEXT searches only the libraries after this one, so the wrapper does not find itself
    // and call itself without end.
    void* fn = dlsym(RTLD_NEXT, name);
    if (!fn) {
        // RTLD_NOLOAD gives a handle only when SDL is already in the process; a second copy would
        // have its own state.
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (sdl) fn = dlsym(sdl, name);
    }
    return fn;
}

// note opens its log through this, not through the open wrapper, which would call note again.
static int real_open(const char* path, int flags, mode_t mode) {
    static int (*fn)(const char*, int, ...);
    if (!fn) fn = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    return fn(path, flags, mode);
}

// The root is compared as plain text and must not end in a slash. With root "/a/assets",
// "/a/assets/library/x" is logged as "library/x", while "/a/assets2/x" shares the prefix but fails
// the slash test at path[n].
static void note(const char* how, const char* path) {
    const char* log = getenv("JT_ASSET_LOG");
    const char* root = getenv("JT_ASSET_ROOT");
    size_t n = root ? strlen(root) : 0;
    if (!log || !root || !path || strncmp(path, root, n) != 0 || path[n] != '/') return;
    // O_APPEND puts each line at the current end of the file, so earlier lines stay.
    int fd = real_open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    dprintf(fd, "%s %s\n", how, path + n + 1);
    close(fd);
}

static mode_t mode_of(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0; }

// Each use makes a function with its own static pointer; #name turns the same word into the string
// dlsym looks up.
#define WRAP_OPEN(name)                                                          \
    int name(const char* path, int flags, ...) {                                 \
        static int (*fn)(const char*, int, ...);                                 \
        if (!fn) fn = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name);   \
        va_list ap;                                                              \
        va_start(ap, flags);                                                     \
        mode_t mode = mode_of(flags, ap);                                        \
        va_end(ap);                                                              \
        note(flags & O_DIRECTORY ? "dir" : "open", path);                        \
        return fn(path, flags, mode);                                            \
    }
WRAP_OPEN(open)
WRAP_OPEN(open64)

#define WRAP_OPENAT(name)                                                             \
    int name(int dir, const char* path, int flags, ...) {                             \
        static int (*fn)(int, const char*, int, ...);                                 \
        if (!fn) fn = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name);   \
        va_list ap;                                                                   \
        va_start(ap, flags);                                                          \
        mode_t mode = mode_of(flags, ap);                                             \
        va_end(ap);                                                                   \
        note(flags & O_DIRECTORY ? "dir" : "open", path);                             \
        return fn(dir, path, flags, mode);                                            \
    }
WRAP_OPENAT(openat)
WRAP_OPENAT(openat64)

#define WRAP_FOPEN(name)                                                                     \
    FILE* name(const char* path, const char* how) {                                          \
        static FILE* (*fn)(const char*, const char*);                                        \
        if (!fn) fn = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, #name);        \
        note("open", path);                                                                  \
        return fn(path, how);                                                                \
    }
WRAP_FOPEN(fopen)
WRAP_FOPEN(fopen64)

SDL_RWops* SDL_RWFromFile(const char* path, const char* how) {
    static SDL_RWops* (*fn)(const char*, const char*);
    if (!fn) fn = (SDL_RWops * (*)(const char*, const char*)) sdl_symbol("SDL_RWFromFile");
    note("rwops", path);
    return fn(path, how);
}

// A FILE carries no path, so the name is read back from the kernel's link for its descriptor. That
// path has its symlinks resolved, so it matches only a root that is resolved as well.
SDL_RWops* SDL_RWFromFP(FILE* fp, int autoclose) {
    static SDL_RWops* (*fn)(FILE*, int);
    if (!fn) fn = (SDL_RWops * (*)(FILE*, int)) sdl_symbol("SDL_RWFromFP");
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(fp));
    ssize_t n = readlink(link, path, sizeof path - 1);
    // readlink adds no closing zero; the buffer was offered one byte short to leave room for it.
    if (n > 0) {
        path[n] = 0;
        note("rwops", path);
    }
    return fn(fp, autoclose);
}
