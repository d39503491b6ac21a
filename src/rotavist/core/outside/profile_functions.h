// The Windows profile functions GetPrivateProfileStringA and GetPrivateProfileIntA.
#pragma once

#include <cstdint>
#include <string_view>

namespace rotavist {

class ProfileFunctions {
public:
    virtual ~ProfileFunctions() = default;
    // Copies at most size - 1 characters of the value (or of the default) and a NUL into
    // buffer and returns the number copied; size 0 leaves the buffer alone.
    virtual std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                   std::string_view defaultValue, char* buffer,
                                                   std::uint32_t size, std::string_view file) = 0;
    // The value as an unsigned 32-bit integer, or the default when nothing was found.
    virtual std::uint32_t GetPrivateProfileIntA(std::string_view section, std::string_view key,
                                                std::int32_t defaultValue,
                                                std::string_view file) = 0;
};

} // namespace rotavist
