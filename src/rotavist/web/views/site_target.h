// A request's target as the site reads it: the path's segments and the query's fields, both
// percent-decoded. Anything malformed is refused before a line is looked at.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::web {

// A target or query the site cannot take; answered with 400 and the message.
class BadRequest : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct SiteTarget {
    std::vector<std::string> segments; // "/line/1/pictures/a.gif" -> line, 1, pictures, a.gif
    std::map<std::string, std::string> query;

    // A field of the query, or none.
    std::optional<std::string> field(const std::string& name) const;
    // A whole number field within [low, high]; none when absent. Throws BadRequest otherwise.
    std::optional<int> number(const std::string& name, int low, int high) const;
};

// Throws BadRequest for a malformed percent escape, a decoded NUL or slash inside a segment, an
// empty segment (but a trailing slash) or a field given twice.
SiteTarget parseTarget(std::string_view target);

// A segment as a whole number within [low, high], or none.
std::optional<int> wholeNumber(std::string_view text, int low, int high);

} // namespace rotavist::web
