// The value of any type that outside components deliver and the control computes with, with
// the conversion and format rules of the host the control comes from. This is the one place
// those rules live: nothing else converts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace rotavist {

class AutomationObject;

// A calendar date and time of day split from a date value (time rounded to the second).
struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Value {
public:
    enum class Kind { Empty, Boolean, Int16, Int32, Double, Date, Text, Array, Object };

    Value() = default;
    Value(std::int16_t v) : m_data(v) {}
    Value(std::int32_t v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(std::string_view v) : m_data(std::string(v)) {}
    Value(const char* v) : m_data(std::string(v)) {}

    static Value boolean(bool v) {
        Value result;
        result.m_data = Boolean{v};
        return result;
    }
    static Value date(double serial) {
        Value result;
        result.m_data = Date{serial};
        return result;
    }
    // A two-dimensional array indexed (column, row), both from 0, every cell empty.
    static Value array(int columns, int rows);
    // An object reference; a null pointer is the reference to no object.
    static Value object(std::shared_ptr<AutomationObject> object);

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    // Zero, false and the empty text are values: only a value never set is empty.
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isNumeric() const; // Boolean, Int16, Int32, Double or Date

    // Conversions. Each throws Failure 13 (type mismatch) for a value it cannot convert and
    // Failure 6 (overflow) for a number outside the target's range.
    std::int16_t toInt16() const; // halves to the even neighbour, then the range check
    std::int32_t toInt32() const; // as toInt16, 32 bits
    float toSingle() const;
    double toDouble() const; // empty is 0, true is -1, text is parsed
    bool toBool() const;
    // The value's usual text form in the host's number format (15 significant digits).
    std::string toText(char decimalPoint = '.') const;
    // The held text itself, without a copy; null for a value of any other kind.
    const std::string* textIf() const { return std::get_if<std::string>(&m_data); }
    // Format with date/time patterns such as "hh:mm:ss", "DD", "MM", "YYYY".
    std::string format(std::string_view pattern, char decimalPoint = '.') const;

    // Numeric comparison with a number, as the control compares a read value with a literal:
    // empty counts as 0, text is parsed (13 when it is no number). Negative, zero or positive.
    int compareWith(double number) const;

    // Arrays. upperBound takes the dimension from 1 as the platform does; it throws 13 for a
    // value that holds no array and 9 for a dimension the array lacks. at() throws 9 outside.
    int upperBound(int dimension) const;
    const Value& at(int column, int row) const {
        if (const auto* ref = std::get_if<ArrayRef>(&m_data)) {
            const Array& a = *ref->data;
            if (column >= 0 && column < a.columns && row >= 0 && row < a.rows)
                return a.cells[static_cast<std::size_t>(column) * a.rows + row];
        }
        failAt();
    }
    // The cell, or null outside the array or for a value that holds none. Never throws.
    const Value* cellIf(int column, int row) const {
        if (const auto* ref = std::get_if<ArrayRef>(&m_data)) {
            const Array& a = *ref->data;
            if (column >= 0 && column < a.columns && row >= 0 && row < a.rows)
                return &a.cells[static_cast<std::size_t>(column) * a.rows + row];
        }
        return nullptr;
    }
    void set(int column, int row, Value value);
    // The array's cells, column-major (cells[column * rows + row]), to be filled in place; a
    // shared array is copied first, as set() does. Throws 13 for a value that holds no array.
    std::span<Value> writableCells();
    int columns() const;
    int rows() const;

    // The held object reference; throws Failure 424 (object required) for any other value.
    std::shared_ptr<AutomationObject> object() const;

    // Arithmetic with the platform's rules: empty is neutral in a sum, two texts concatenate,
    // a date plus a number stays a date. Division throws 11 for a zero divisor.
    friend Value operator+(const Value& a, const Value& b);
    friend Value operator-(const Value& a, const Value& b);
    friend Value operator*(const Value& a, const Value& b);
    friend Value operator/(const Value& a, const Value& b);

    // The same kind and the same content (for tests and change detection, not the platform's =).
    friend bool operator==(const Value& a, const Value& b);

    // Split a date value: whole days toward zero from 1899-12-30, the time of day from the
    // absolute fraction rounded to the second (a rounded-up midnight carries into the next day).
    // Throws 6 outside 100-01-01 .. 9999-12-31.
    static DateParts splitDate(double serial);
    // The date value of a calendar date and time; throws 6 for a date outside the range.
    static double dateSerial(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);

private:
    // Throws the failure of at() outside the array or for a value that holds none.
    [[noreturn]] void failAt() const;

    struct Boolean {
        bool value;
        bool operator==(const Boolean&) const = default;
    };
    struct Date {
        double serial;
        bool operator==(const Date&) const = default;
    };
    struct Array {
        int columns = 0;
        int rows = 0;
        std::vector<Value> cells; // column-major: cells[column * rows + row]
    };
    struct ArrayRef {
        std::shared_ptr<const Array> data; // shared until written (copy on write)
        bool operator==(const ArrayRef& o) const;
    };
    struct ObjectRef {
        std::shared_ptr<AutomationObject> ptr;
        bool operator==(const ObjectRef&) const = default;
    };
    using Data = std::variant<std::monostate, Boolean, std::int16_t, std::int32_t, double, Date,
                              std::string, ArrayRef, ObjectRef>;
    // kind() reads the alternative's position as the Kind.
    static_assert(
        std::is_same_v<std::variant_alternative_t<std::size_t(Kind::Text), Data>, std::string>);
    static_assert(std::variant_size_v<Data> == std::size_t(Kind::Object) + 1);
    Data m_data;
};

// Parses a text as a number the way the platform's conversions do (blanks, signs before or
// after, parentheses, thousands separators, currency sign, exponent, &H and &O). Throws 13.
double parseNumber(std::string_view text, char decimalPoint = '.');

} // namespace rotavist
