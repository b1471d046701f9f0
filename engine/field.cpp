/*
 * Spells a state field's value as one line of text. formatField lets std::visit pick the spelling
 * for the type the variant holds; texts go through jsonString, numbers and list items through
 * formatNumber.
 */
#include "engine/field.h"

#include <cstdio>

#include "engine/format.h"

namespace jt {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string formatField(const FieldValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(const std::string& s) const { return jsonString(s); }
        std::string operator()(const std::vector<double>& l) const {
            std::string out = "[";
            // The comma precedes each item but the first: 3 and 1.5 give [3,1.5], an empty list
            // gives [].
            for (size_t i = 0; i < l.size(); ++i) out += (i ? "," : "") + formatNumber(l[i]);
            return out + "]";
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace jt
