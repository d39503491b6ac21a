#include "rotavist/platform/json/simdjson_sax.h"

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rotavist::platform {

namespace {

using Sax = nlohmann::json_sax<nlohmann::json>;
using simdjson::dom::element;
using simdjson::dom::element_type;

// The events are given by recursion over the parsed document; objects and arrays nested deeper
// go to nlohmann, which keeps its own stack.
constexpr std::size_t kMaxNesting = 64;
// What nlohmann's SAX parser gives as the size of every object and array.
constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

// Whether the text may hold the number -0, which nlohmann gives as a signed integer and simdjson
// as the same 0 as "0": a "-0" where a value can begin. A "-0" after such a character inside a
// string only sends the text to nlohmann.
bool mayHoldMinusZero(std::string_view text) {
    for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
        const auto before =
            at == 0 ? std::string_view::npos : text.find_last_not_of(" \t\n\r", at - 1);
        if (before == std::string_view::npos || text[before] == '[' || text[before] == ',' ||
            text[before] == ':')
            return true;
    }
    return false;
}

class EventWriter {
public:
    EventWriter(std::string_view text, Sax& handler) : m_text(text), m_handler(handler) {}

    bool value(element value) {
        switch (value.type()) {
        case element_type::OBJECT:
            return object(value.get_object().value_unsafe());
        case element_type::ARRAY:
            return array(value.get_array().value_unsafe());
        case element_type::STRING:
            m_string.assign(value.get_string().value_unsafe());
            return m_handler.string(m_string);
        case element_type::INT64: {
            // nlohmann gives every whole number without a sign as unsigned.
            const std::int64_t number = value.get_int64().value_unsafe();
            if (number < 0)
                return m_handler.number_integer(number);
            if (number == 0 && minusZeroMayBeHere())
                return false;
            return m_handler.number_unsigned(static_cast<std::uint64_t>(number));
        }
        case element_type::UINT64:
            return m_handler.number_unsigned(value.get_uint64().value_unsafe());
        case element_type::BOOL:
            return m_handler.boolean(value.get_bool().value_unsafe());
        case element_type::NULL_VALUE:
            return m_handler.null();
        case element_type::DOUBLE:
            // nlohmann hands a fraction's own text along, which the document no longer has.
            return false;
        }
        return false;
    }

private:
    bool object(simdjson::dom::object members) {
        if (!m_handler.start_object(kUnknownSize))
            return false;
        for (const auto member : members) {
            m_string.assign(member.key);
            if (!m_handler.key(m_string) || !value(member.value))
                return false;
        }
        return m_handler.end_object();
    }

    bool array(simdjson::dom::array items) {
        if (!m_handler.start_array(kUnknownSize))
            return false;
        for (const element item : items)
            if (!value(item))
                return false;
        return m_handler.end_array();
    }

    // Looked for once, at the first 0, since few texts have any.
    bool minusZeroMayBeHere() {
        if (!m_minusZeroMayBeHere)
            m_minusZeroMayBeHere = mayHoldMinusZero(m_text);
        return *m_minusZeroMayBeHere;
    }

    std::string_view m_text;
    Sax& m_handler;
    std::optional<bool> m_minusZeroMayBeHere;
    std::string m_string; // the last string or key, which the handler may take
};

} // namespace

bool simdjsonSaxParse(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler) {
    simdjson::dom::parser parser;
    element document;
    // simdjson counts the document itself as a level.
    if (parser.allocate(text.size(), kMaxNesting + 1) != simdjson::SUCCESS ||
        parser.parse(text.data(), text.size()).get(document) != simdjson::SUCCESS)
        return false;
    return EventWriter(text, handler).value(document);
}

} // namespace rotavist::platform
