// A text file opened for reading line by line, in the system's 8-bit code page.
#pragma once

#include <string>

namespace rotavist {

class TextFile {
public:
    virtual ~TextFile() = default;
    // The next line without its terminator (CR, CR LF, or a lone LF); false at the end of
    // the file.
    // Throws Failure when reading fails.
    virtual bool readLine(std::string& line) = 0;
};

} // namespace rotavist
