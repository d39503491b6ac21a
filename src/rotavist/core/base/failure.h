// What a failing statement throws: a platform-style error number, a description and a source.
// The procedure convention catches it at the statement boundary and reports it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace rotavist {

// The platform's customary numbers.
namespace err {
constexpr std::int32_t kInvalidProcedureCall = 5;
constexpr std::int32_t kOverflow = 6;
constexpr std::int32_t kSubscriptOutOfRange = 9;
constexpr std::int32_t kDivisionByZero = 11;
constexpr std::int32_t kTypeMismatch = 13;
constexpr std::int32_t kInternalError = 51;
constexpr std::int32_t kFileNotFound = 53;
constexpr std::int32_t kPathNotFound = 76;
constexpr std::int32_t kObjectNotSet = 91;
constexpr std::int32_t kInvalidPropertyValue = 380;
constexpr std::int32_t kObjectRequired = 424;
constexpr std::int32_t kMemberMissing = 438;
constexpr std::int32_t kInvalidPicture = 481;
} // namespace err

class Failure : public std::exception {
public:
    // An empty source stands for the control itself; the procedure convention fills in the
    // module's own name when it reports.
    Failure(std::int32_t number, std::string description, std::string source = {})
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)) {}

    std::int32_t number() const noexcept { return m_number; }
    const std::string& description() const noexcept { return m_description; }
    const std::string& source() const noexcept { return m_source; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    std::int32_t m_number;
    std::string m_description;
    std::string m_source;
};

// The platform's own descriptions of its customary numbers.
std::string standardDescription(std::int32_t number);

// A failure with the platform's own description of its number.
Failure standardFailure(std::int32_t number);

} // namespace rotavist
