#pragma once
// The lesson's tables as one JSON document, for the tools that need the lesson's shape (the art
// build above all): the sections, the topics, the menus' routes, the drawers, the organ panels (with
// the part list's placement), the pages and the quizzes. The C++ tables are the one source; the
// build writes this document to build/<preset>/lesson-tables.json (the jelajah-tables program).
//
// Every row is an object whose keys are the C++ field names; enumerations are written as their
// enumerator names ("SubScreen", "Release"), absent texts as null.

#include <string>

namespace jt::app {

/// The version of the document's layout, its "format" key: raised when a key changes meaning or goes.
inline constexpr int kLessonTablesFormat = 1;

/// The whole document, ending with a newline.
std::string lessonTablesJson();

}  // namespace jt::app
