// What a failing statement throws: a platform-style error number, a description and a source.
// The procedure convention catches it at the statement boundary and reports it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace rotavist {

// The platform's customary numbers, each with what it means where it is thrown.
namespace err {
constexpr std::int32_t kInvalidProcedureCall = 5; // an argument out of its range
constexpr std::int32_t kOverflow = 6;             // a result outside its type (16-bit numbers)
constexpr std::int32_t kOutOfMemory = 7;          // a line longer than a reader holds
constexpr std::int32_t kSubscriptOutOfRange = 9;  // an index outside an array or a key list
constexpr std::int32_t kDivisionByZero = 11;
constexpr std::int32_t kTypeMismatch = 13;          // a value that does not convert to the type
constexpr std::int32_t kInternalError = 51;         // a fault of the control itself
constexpr std::int32_t kFileNotFound = 53;          // a file that is not there
constexpr std::int32_t kDeviceIoError = 57;         // reading a file that is there failed
constexpr std::int32_t kPathFileAccessError = 75;   // a sheet that is there but cannot be read
constexpr std::int32_t kPathNotFound = 76;          // a path outside the drives the line maps
constexpr std::int32_t kObjectNotSet = 91;          // an object that was never made or is gone
constexpr std::int32_t kInvalidFileFormat = 321;    // a language table that is no table
constexpr std::int32_t kObjectAlreadyLoaded = 360;  // a child made twice under one name
constexpr std::int32_t kInvalidPropertyValue = 380; // a property set to a value it refuses
constexpr std::int32_t kReadOnly = 383;             // a property that is only read
constexpr std::int32_t kObjectRequired = 424;       // a value where an object is needed
constexpr std::int32_t kCannotCreate = 429;         // a component class that is not there
constexpr std::int32_t kMemberMissing = 438;        // a member the object does not have
constexpr std::int32_t kWrongArguments = 450;       // a call with the wrong number of arguments
constexpr std::int32_t kInvalidPicture = 481;       // a picture file that is no picture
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
