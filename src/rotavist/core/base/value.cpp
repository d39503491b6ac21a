/*
 * Implements the array, object, comparison and arithmetic side of the value type. Arithmetic first
 * reduces both sides to operands with a rank, computes in 64-bit integers or doubles, and then
 * picks the result's kind from the ranks and the size of the result. Arrays are shared between
 * copies of a value until one of them is written, so both writing methods make sure of sole
 * ownership first. Failures leave as standard error numbers.
 */
#include "rotavist/core/base/value.h"

#include "rotavist/core/base/failure.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace rotavist {

namespace {

// Beyond this a two-dimensional array is refused rather than left to exhaust memory.
constexpr std::int64_t kMaxArrayCells = std::int64_t{1} << 26;

// Rank of a numeric operand; the result of integer arithmetic takes the higher rank and grows
// (16 bits, 32 bits, double) when it does not fit, as the platform's operators do.
enum class Rank { Int16, Int32, Double, Date };

// The field integer is meaningful only when isInteger(rank) holds; for Double and Date it is a
// plain 0, so real must be used.
struct Operand {
    Rank rank;
    std::int64_t integer; // for Int16 and Int32
    double real;          // for every rank
};

Operand operandOf(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
        return {Rank::Int16, 0, 0.0};
    case Value::Kind::Boolean: {
        // True is -1 once a Boolean becomes a number.
        const std::int64_t n = v.toBool() ? -1 : 0;
        return {Rank::Int16, n, static_cast<double>(n)};
    }
    case Value::Kind::Int16: {
        const std::int64_t n = v.toInt16();
        return {Rank::Int16, n, static_cast<double>(n)};
    }
    case Value::Kind::Int32: {
        const std::int64_t n = v.toInt32();
        return {Rank::Int32, n, static_cast<double>(n)};
    }
    case Value::Kind::Double:
        return {Rank::Double, 0, v.toDouble()};
    case Value::Kind::Date:
        return {Rank::Date, 0, v.toDouble()};
    case Value::Kind::Text:
        // Text takes part as a Double even when it spells a whole number, so Int16 3 plus the text
        // 2 gives the Double 5.
        return {Rank::Double, 0, v.toDouble()};
    case Value::Kind::Array:
    case Value::Kind::Object:
        break;
    }
    throw standardFailure(err::kTypeMismatch);
}

bool isInteger(Rank r) {
    return r == Rank::Int16 || r == Rank::Int32;
}

// Picks the narrowest kind the ranks allow. Int16 32767 + 1 gives Int32 32768, and Int32
// 2147483647 + 1 gives a Double. With an Int32 operand the result never narrows to Int16, however
// small it is.
Value integerResult(std::int64_t n, Rank a, Rank b) {
    if (a == Rank::Int16 && b == Rank::Int16 && n >= std::numeric_limits<std::int16_t>::min() &&
        n <= std::numeric_limits<std::int16_t>::max()) {
        return Value(static_cast<std::int16_t>(n));
    }
    if (n >= std::numeric_limits<std::int32_t>::min() &&
        n <= std::numeric_limits<std::int32_t>::max()) {
        return Value(static_cast<std::int32_t>(n));
    }
    return Value(static_cast<double>(n));
}

// An infinite or undefined result becomes an overflow failure here, so it never gets into a value.
double checked(double r) {
    if (!std::isfinite(r)) {
        throw standardFailure(err::kOverflow);
    }
    return r;
}

Value realResult(double r, bool date) {
    return date ? Value::date(checked(r)) : Value(checked(r));
}

} // namespace

Value Value::array(int columns, int rows) {
    if (columns < 0 || rows < 0) {
        throw standardFailure(err::kSubscriptOutOfRange);
    }
    // Multiplied in 64 bits, so large dimensions cannot wrap round and slip under the limit. 8192
    // by 8192 is exactly the limit and is accepted. Zero columns or rows are allowed and give an
    // array without cells.
    const std::int64_t cells = std::int64_t{columns} * rows;
    if (cells > kMaxArrayCells) {
        throw standardFailure(err::kOverflow);
    }
    auto data = std::make_shared<Array>();
    data->columns = columns;
    data->rows = rows;
    data->cells.resize(static_cast<std::size_t>(cells));
    Value result;
    result.m_data = ArrayRef{std::move(data)};
    return result;
}

Value Value::object(std::shared_ptr<AutomationObject> object) {
    Value result;
    result.m_data = ObjectRef{std::move(object)};
    return result;
}

// Goes by the kind alone: text that would parse as a number is not numeric, nor is an empty value,
// although arithmetic accepts both.
bool Value::isNumeric() const {
    switch (kind()) {
    case Kind::Boolean:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Double:
    case Kind::Date:
        return true;
    default:
        return false;
    }
}

int Value::compareWith(double number) const {
    const double v = toDouble();
    return v < number ? -1 : (v > number ? 1 : 0);
}

int Value::upperBound(int dimension) const {
    const auto* ref = std::get_if<ArrayRef>(&m_data);
    if (ref == nullptr) {
        throw standardFailure(err::kTypeMismatch);
    }
    switch (dimension) {
    case 1:
        // An array without columns has the upper bound -1, from which columns() gets 0.
        return ref->data->columns - 1;
    case 2:
        return ref->data->rows - 1;
    default:
        throw standardFailure(err::kSubscriptOutOfRange);
    }
}

// Tells apart the two reasons a cell cannot be read: no array at all is a type mismatch, an index
// outside it a subscript error.
void Value::failAt() const {
    if (!std::holds_alternative<ArrayRef>(m_data)) {
        throw standardFailure(err::kTypeMismatch);
    }
    throw standardFailure(err::kSubscriptOutOfRange);
}

void Value::set(int column, int row, Value value) {
    auto* ref = std::get_if<ArrayRef>(&m_data);
    if (ref == nullptr) {
        throw standardFailure(err::kTypeMismatch);
    }
    const Array& a = *ref->data;
    if (column < 0 || column >= a.columns || row < 0 || row >= a.rows) {
        throw standardFailure(err::kSubscriptOutOfRange);
    }
    // Cells lie column by column: with 3 rows, column 2 and row 1 is cell 7. The bounds are
    // checked before this, so a refused write neither copies nor changes the array.
    const std::size_t cell = static_cast<std::size_t>(column) * a.rows + row;
    if (ref->data.use_count() == 1) {
        // Sole owner: the array was created writable by make_shared, so writing in place is safe.
        const_cast<Array&>(a).cells[cell] = std::move(value);
        return;
    }
    // Other values still hold this array, so the write goes to a copy and they keep their old
    // content.
    auto copy = std::make_shared<Array>(a);
    copy->cells[cell] = std::move(value);
    ref->data = std::move(copy);
}

std::span<Value> Value::writableCells() {
    auto* ref = std::get_if<ArrayRef>(&m_data);
    if (ref == nullptr) {
        throw standardFailure(err::kTypeMismatch);
    }
    // The span points into this value's own array. Fill it before copying the value, since a copy
    // shares the array and later writes through the span would show in both.
    if (ref->data.use_count() != 1) {
        ref->data = std::make_shared<Array>(*ref->data);
    }
    // Sole owner: the array was created writable by make_shared.
    return const_cast<Array&>(*ref->data).cells;
}

int Value::columns() const {
    return upperBound(1) + 1;
}

int Value::rows() const {
    return upperBound(2) + 1;
}

std::shared_ptr<AutomationObject> Value::object() const {
    const auto* ref = std::get_if<ObjectRef>(&m_data);
    if (ref == nullptr) {
        throw standardFailure(err::kObjectRequired);
    }
    // A reference to no object comes back as a null pointer without a failure, so the caller has
    // to test for it.
    return ref->ptr;
}

bool Value::ArrayRef::operator==(const ArrayRef& o) const {
    if (data == o.data) {
        return true;
    }
    // Cells are compared as values, so nested arrays are compared by content too. The dimensions
    // must match as well, because 2 by 3 and 3 by 2 hold equally many cells.
    return data->columns == o.data->columns && data->rows == o.data->rows &&
           data->cells == o.data->cells;
}

bool operator==(const Value& a, const Value& b) {
    // The variant compares the kind first: Int16 1 and Int32 1 are not equal.
    return a.m_data == b.m_data;
}

Value operator+(const Value& a, const Value& b) {
    // Empty is neutral whatever the other side holds, even text.
    if (a.isEmpty() && b.isEmpty()) {
        return Value(std::int16_t{0});
    }
    if (a.isEmpty() || b.isEmpty()) {
        const Value& other = a.isEmpty() ? b : a;
        if (other.isArray() || other.isObject()) {
            throw standardFailure(err::kTypeMismatch);
        }
        // Returned in its own kind, without conversion: Empty plus True stays a Boolean and does
        // not become -1.
        return other;
    }
    // Decided before operandOf would parse the texts: 2 and 3 held as text join to 23, while the
    // other operators calculate with them.
    if (a.kind() == Value::Kind::Text && b.kind() == Value::Kind::Text) {
        return Value(std::get<std::string>(a.m_data) + std::get<std::string>(b.m_data));
    }
    const Operand x = operandOf(a);
    const Operand y = operandOf(b);
    if (isInteger(x.rank) && isInteger(y.rank)) {
        return integerResult(x.integer + y.integer, x.rank, y.rank);
    }
    return realResult(x.real + y.real, x.rank == Rank::Date || y.rank == Rank::Date);
}

Value operator-(const Value& a, const Value& b) {
    const Operand x = operandOf(a);
    const Operand y = operandOf(b);
    if (isInteger(x.rank) && isInteger(y.rank)) {
        return integerResult(x.integer - y.integer, x.rank, y.rank);
    }
    // The distance between two dates is a number of days, a date moved by a number a date.
    const bool date = (x.rank == Rank::Date) != (y.rank == Rank::Date);
    return realResult(x.real - y.real, date);
}

Value operator*(const Value& a, const Value& b) {
    const Operand x = operandOf(a);
    const Operand y = operandOf(b);
    if (isInteger(x.rank) && isInteger(y.rank)) {
        // The product of two 32-bit numbers is at most 2 to the 62nd, so it cannot overflow before
        // integerResult sizes it.
        return integerResult(x.integer * y.integer, x.rank, y.rank);
    }
    return realResult(x.real * y.real, false);
}

Value operator/(const Value& a, const Value& b) {
    const Operand x = operandOf(a);
    const Operand y = operandOf(b);
    // Tested on the converted divisor, so Empty, False and a text of 0 count as zero as well. It
    // also comes before the division, which makes 0 / 0 a division by zero and not an overflow.
    if (y.real == 0.0) {
        throw standardFailure(err::kDivisionByZero);
    }
    // Division has no integer path: Int16 6 / 2 gives the Double 3.
    return realResult(x.real / y.real, false);
}

} // namespace rotavist
