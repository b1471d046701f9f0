// jelajah-tables: writes the lesson's tables as JSON (app/lesson_tables.h) to FILE, or to standard
// output without one. The build runs it to make lesson-tables.json for the tools.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "app/lesson_tables.h"

int main(int argc, char** argv) {
    const std::string json = jt::app::lessonTablesJson();
    if (argc == 1) {
        std::cout << json;
        return std::cout.flush() ? 0 : 1;
    }
    if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        std::cerr << "usage: jelajah-tables [FILE]\n"
                     "Writes the lesson's tables as JSON to FILE (replaced whole), or to standard output.\n";
        return 2;
    }
    // Written beside the file and renamed over it, so a reader never sees half a document.
    const std::filesystem::path file = argv[1];
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << json;
        out.close();
        if (!out) {
            std::cerr << "jelajah-tables: cannot write '" << part.string() << "'\n";
            std::filesystem::remove(part);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::cerr << "jelajah-tables: cannot write '" << file.string() << "': " << ec.message() << "\n";
        std::filesystem::remove(part, ec);
        return 1;
    }
    return 0;
}
