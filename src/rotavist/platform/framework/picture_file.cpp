/*
 * Reads just enough of a BMP or GIF file to learn its pixel size and offers the result as a
 * read-only picture object. loadPictureFile checks that the file exists, reads the first bytes,
 * picks a header reader by signature and builds the PictureFile from what that reader returns. The
 * readers report an unusable header as an empty optional, which the loader turns into one failure.
 * Afterwards the object keeps only path, format and size, and converts pixels to HIMETRIC on each
 * read.
 */
#include "rotavist/platform/framework/picture_file.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace rotavist::platform {

namespace {

constexpr int kHeaderBytes = 64; // enough for the BMP info header's size fields and a GIF's
constexpr double kHimetricPerInch = 2540;
constexpr double kPixelsPerInch = 96;

// Rounds to the nearest unit: 96 pixels give 2540, and 100 pixels give 2645.83, so 2646. The
// product is formed in double, so it cannot overflow an int.
std::int32_t himetric(int pixels) {
    return static_cast<std::int32_t>(std::lround(pixels * kHimetricPerInch / kPixelsPerInch));
}

// Reads count bytes (at most 4) with the lowest byte first, starting from the last one: 0x40 0x01
// becomes 0x01, then 0x0140, which is 320.
std::uint32_t little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

struct Header {
    PictureFile::Format format;
    int width;
    int height;
};

// Returns nothing for a header it cannot use. The 26 bytes demanded first reach to the end of the
// 32-bit height at offset 22, so the reads below stay inside what was read. The pixel offset is
// compared in 64 bits because 14 plus a huge infoSize would wrap in 32 bits and pass the check.
std::optional<Header> readBmp(const unsigned char* h, std::size_t got, std::uintmax_t fileSize) {
    if (got < 26)
        return std::nullopt;
    const std::uint32_t pixelOffset = little(h + 10, 4);
    const std::uint32_t infoSize = little(h + 14, 4);
    long width = 0, height = 0;
    if (infoSize == 12) { // OS/2 core header: 16-bit sizes
        width = little(h + 18, 2);
        height = little(h + 20, 2);
    } else if (infoSize >= 40) {
        // The cast to a signed type comes before widening to long, so a negative width stays
        // negative and is rejected below.
        width = static_cast<std::int32_t>(little(h + 18, 4));
        height = std::labs(static_cast<std::int32_t>(little(h + 22, 4))); // < 0: top-down
    } else {
        return std::nullopt;
    }
    // The pixels must start behind the headers and inside the file.
    if (pixelOffset < 14 + std::uint64_t{infoSize} || pixelOffset >= fileSize)
        return std::nullopt;
    // Each side must lie in 1..32767. A top-down height of -200 has already become 200 here.
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return std::nullopt;
    return Header{PictureFile::Format::Bmp, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Header> readGif(const unsigned char* h, std::size_t got) {
    if (got < 13) // signature, logical screen width and height, flags, background, aspect
        return std::nullopt;
    // Both sizes are 16-bit fields, so they reach 65535 at most and need no check but the one for
    // zero.
    const int width = static_cast<int>(little(h + 6, 2));
    const int height = static_cast<int>(little(h + 8, 2));
    if (width == 0 || height == 0)
        return std::nullopt;
    return Header{PictureFile::Format::Gif, width, height};
}

// The length test comes first, so a file shorter than the signature fails to match instead of
// being compared against the buffer's zero fill.
bool startsWith(const unsigned char* h, std::size_t got, std::string_view magic) {
    return got >= magic.size() &&
           std::equal(magic.begin(), magic.end(), h,
                      [](char m, unsigned char b) { return static_cast<unsigned char>(m) == b; });
}

} // namespace

PictureFile::PictureFile(std::string path, Format format, int widthPixels, int heightPixels)
    : m_path(std::move(path)), m_format(format), m_widthPixels(widthPixels),
      m_heightPixels(heightPixels) {}

// Ids are turned into names so that both ways of reading share the code in getByName.
Value PictureFile::get(DispId id, const std::vector<Value>& index) {
    switch (id) {
    case kType:
        return getByName("Type", index);
    case kWidth:
        return getByName("Width", index);
    case kHeight:
        return getByName("Height", index);
    default:
        throwMemberMissing("dispatch id " + std::to_string(id));
    }
}

void PictureFile::put(DispId id, const Value&, const std::vector<Value>&) {
    // A known member fails as read-only and an unknown one as missing, so the caller can tell the
    // two apart.
    if (id == kType || id == kWidth || id == kHeight)
        throw Failure(err::kReadOnly, "Property is read-only");
    throwMemberMissing("dispatch id " + std::to_string(id));
}

Value PictureFile::getByName(std::string_view name, const std::vector<Value>&) {
    const std::string key = ascii::lowered(name);
    if (key == "width")
        return Value(himetric(m_widthPixels));
    if (key == "height")
        return Value(himetric(m_heightPixels));
    if (key == "type")
        return Value(kBitmapType);
    throwMemberMissing(name);
}

void PictureFile::putByName(std::string_view name, const Value&, const std::vector<Value>&) {
    const std::string key = ascii::lowered(name);
    if (key == "width" || key == "height" || key == "type")
        throw Failure(err::kReadOnly, "Property is read-only");
    throwMemberMissing(name);
}

std::shared_ptr<PictureFile> loadPictureFile(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    std::error_code ec;
    const auto notFound = [&path] {
        return Failure(err::kFileNotFound,
                       standardDescription(err::kFileNotFound) + " (" + path + ")");
    };
    // With ec passed, a path that cannot be examined yields false instead of a filesystem
    // exception, and so ends as "file not found" too.
    if (path.empty() || !fs::is_regular_file(file, ec))
        throw notFound();
    const std::uintmax_t fileSize = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // The file may vanish or be unreadable after the first check, so the size query and the
    // opening are tested again.
    if (ec || !in)
        throw notFound();
    std::array<unsigned char, kHeaderBytes> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // A file shorter than the buffer makes read set the stream's fail state, yet gcount still
    // tells how many bytes arrived. The readers judge by that count.
    const auto got = static_cast<std::size_t>(in.gcount());

    std::optional<Header> found;
    if (startsWith(header.data(), got, "BM"))
        found = readBmp(header.data(), got, fileSize);
    else if (startsWith(header.data(), got, "GIF87a") || startsWith(header.data(), got, "GIF89a"))
        found = readGif(header.data(), got);
    // Empty both for an unknown signature and for a header its reader rejected.
    if (!found)
        throw standardFailure(err::kInvalidPicture);
    return std::make_shared<PictureFile>(path, found->format, found->width, found->height);
}

} // namespace rotavist::platform
