// The name the sheet-reading data-acquisition objects give as the source of their failures:
// the library they stand in for.
#pragma once

namespace rotavist::platform {

inline constexpr const char* kAcquisitionSource = "MevoxLib";

} // namespace rotavist::platform
