#pragma once
// Values of state fields as tests and the scenario runner read them.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace jt {

/// Unset, a boolean, a number, a text or a list of numbers.
using FieldValue = std::variant<std::monostate, bool, double, std::string, std::vector<double>>;

/// A text field's value, or unset when the optional text is empty.
inline FieldValue fieldText(const std::optional<std::string>& t) {
    return t ? FieldValue{*t} : FieldValue{std::monostate{}};
}

/// null, true/false, numbers in shortest form, texts as JSON strings, lists as [3,1,…].
std::string formatField(const FieldValue& v);
/// A JSON string literal of the text.
std::string jsonString(const std::string& s);

}  // namespace jt
