#pragma once
// The main stage's sections: the home screen, the two topic menus and the nineteen sub-screens.

#include <string>

namespace jt::shell {

enum class Topic { None, SenseOrgans, Circulation };

/// Which topic's sub-screens a section label belongs to (None for "home", the menus and others).
Topic subScreenTopic(const std::string& label);
/// The topic menu label of a topic: "AI" or "PD".
const char* menuOf(Topic topic);

}  // namespace jt::shell
