/*
 * Finds members by name or id in a fixed name table and keeps one write counter per table
 * position. Names outside the table get counters in a separate list that grows at their first
 * write. Look-ups by name pass through findMember, which compares letters several bytes at a time,
 * and ids are a table position plus a constant. Two number formatters for the JSON view complete
 * the code.
 */
#include "rotavist/platform/framework/scene_object.h"

#include "rotavist/platform/framework/property_values.h"

#include "rotavist/core/base/ascii.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace rotavist::platform {

namespace {

// Copying the bytes lets a word be read from an address of any alignment, which a pointer cast
// would not allow.
template <typename Word> Word load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether the n bytes at a, all ASCII letters, match those at b without regard to case: a
// letter's other case differs from it only in bit 5, so whole words compare at once.
bool sameLettersAs(const char* a, const char* b, std::size_t n) {
    // 'A' (0x41) and 'a' (0x61) differ by 0x20, which the mask drops. Only the table's side must
    // be letters: '_' (0x5F) in a table name would also match 0x7F.
    for (; n >= 8; a += 8, b += 8, n -= 8)
        if ((load<std::uint64_t>(a) ^ load<std::uint64_t>(b)) & ~std::uint64_t{0x2020202020202020})
            return false;
    if (n >= 4) {
        if ((load<std::uint32_t>(a) ^ load<std::uint32_t>(b)) & ~std::uint32_t{0x20202020})
            return false;
        a += 4, b += 4, n -= 4;
    }
    if (n >= 2) {
        if ((load<std::uint16_t>(a) ^ load<std::uint16_t>(b)) & ~std::uint16_t{0x2020})
            return false;
        a += 2, b += 2, n -= 2;
    }
    // At most one byte is left: an 11-letter name such as "BorderStyle" is compared as 8, 2 and 1.
    return n == 0 || ((*a ^ *b) & ~0x20) == 0;
}

} // namespace

SceneObject::SceneObject(std::span<const std::string_view> members)
    : m_members(members), m_counts(members.size(), 0) {}

MemberIndex SceneObject::findMember(std::span<const std::string_view> names,
                                    std::string_view name) {
    // Equal lengths are checked first, which keeps the word loads inside both strings.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() &&
            sameLettersAs(names[i].data(), name.data(), name.size()))
            return i;
    return kNoMember;
}

MemberIndex SceneObject::memberNamed(std::string_view name) const {
    const MemberIndex member = memberIndex(name);
    if (member == kNoMember)
        throwMemberMissing(name);
    return member;
}

std::optional<DispId> SceneObject::memberId(std::string_view name) const {
    const MemberIndex member = memberIndex(name);
    if (member == kNoMember)
        return std::nullopt;
    // Position 5 gives 0x40000005, and memberById subtracts the base again. A negative standard id
    // wraps to a huge unsigned number there, fails the range check and goes to standardMember.
    return kFirstMemberId + static_cast<DispId>(member);
}

// A standard id whose name this object's table lacks also ends in 438, through memberNamed.
MemberIndex SceneObject::standardMember(DispId id) const {
    if (const char* name = standardMemberName(id))
        return memberNamed(name);
    throwMemberMissing("dispatch id " + std::to_string(id));
}

// An unknown or never written name yields 0 instead of a failure.
int SceneObject::writeCount(std::string_view member) const {
    if (const MemberIndex i = memberIndex(member); i != kNoMember)
        return m_counts[i];
    for (const auto& [name, count] : m_otherCounts)
        if (ascii::equalIgnoringCase(name, member))
            return count;
    return 0;
}

void SceneObject::resetWriteCounts() {
    // The vector is zeroed, not cleared, because countWrite indexes it by position without a
    // check.
    std::fill(m_counts.begin(), m_counts.end(), 0);
    // The names stay, so counting them again allocates nothing.
    for (auto& other : m_otherCounts)
        other.second = 0;
}

void SceneObject::countWrite(std::string_view member) {
    if (const MemberIndex i = memberIndex(member); i != kNoMember) {
        ++m_counts[i];
        return;
    }
    for (auto& [name, count] : m_otherCounts)
        if (ascii::equalIgnoringCase(name, member)) {
            ++count;
            return;
        }
    // The list starts this name at 1, since the present write is its first.
    m_otherCounts.emplace_back(ascii::lowered(member), 1);
}

nlohmann::json jsonNumber(double value) {
    // The finite and size tests guard the cast, which is undefined for NaN, infinity or values
    // beyond 64 bits. The limit lies just under 2^53, up to which a double holds each integer
    // exactly.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

nlohmann::json jsonSingle(float value) {
    // The shortest text that reads back as this float, read as a double: locale-free both ways.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // The plainly widened value stands in if the text conversion fails.
    double shown = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, shown);
    return jsonNumber(shown);
}

} // namespace rotavist::platform
