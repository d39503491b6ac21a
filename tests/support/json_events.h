// The events a JSON SAX parse gives, one line each, to compare two parsers of the same text.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace rotavist::testing {

// Each parser callback appends one line to a shared text, so two parsers agree on a document when
// their texts are equal. The handlers return true, which tells the parser to go on. For {"a":-1}
// the lines are an object line with the size the parser passes, "key a", "integer -1" and "end
// object".
class JsonEvents : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return add("null"); }
    bool boolean(bool value) override { return add(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        return add("integer " + std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return add("unsigned " + std::to_string(value));
    }
    // The number's spelling is kept, not its value, so 1.0 and 1.00 give different lines and no
    // digits are lost to formatting.
    bool number_float(number_float_t, const string_t& text) override {
        return add("float " + text);
    }
    bool string(string_t& value) override { return add("string " + value); }
    bool binary(binary_t&) override { return add("binary"); }
    bool start_object(std::size_t size) override { return add("object " + std::to_string(size)); }
    bool end_object() override { return add("end object"); }
    bool start_array(std::size_t size) override { return add("array " + std::to_string(size)); }
    bool end_array() override { return add("end array"); }
    bool key(string_t& key) override { return add("key " + key); }
    // Position and message are dropped, so parsers that word the same error differently still
    // compare equal.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return add("error");
    }

    const std::string& text() const { return m_text; }

private:
    bool add(const std::string& event) {
        m_text += event;
        m_text += '\n';
        return true;
    }

    std::string m_text;
};

} // namespace rotavist::testing
