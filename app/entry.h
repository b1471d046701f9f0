#pragma once
// The programs' entry point. On Windows SDL's own WinMain (SDL2main) starts a program: it readies SDL
// and hands over the command line in UTF-8, then calls SDL_main; elsewhere the entry is main().
// Use as: JT_ENTRY(int argc, char** argv) { ... }

#if defined(_WIN32)
#define JT_ENTRY extern "C" int SDL_main
#else
#define JT_ENTRY int main
#endif
