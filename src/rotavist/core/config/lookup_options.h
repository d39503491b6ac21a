// How a lookup of the layout or profile files finds its file and what it does when the file,
// section or entry is missing: the flags its callers name.
#pragma once

namespace rotavist {

// The file name as given, or passed through the path resolver first.
enum class FilePath : bool { AsGiven, Resolve };
// Nothing said, or a message box naming what is missing.
enum class IfMissing : bool { Silent, ShowMessage };

} // namespace rotavist
