// A picture the host loaded from a BMP or GIF file. The loader only checks the file and reads
// its size from the header; the Qt host decodes the file itself from path().
#pragma once

#include "rotavist/platform/framework/scene_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rotavist::platform {

class PictureFile : public SceneObject {
public:
    enum class Format { Bmp, Gif };

    // Dispatch ids of the standard picture object.
    static constexpr DispId kType = 3;
    static constexpr DispId kWidth = 4;
    static constexpr DispId kHeight = 5;
    static constexpr std::int16_t kBitmapType = 1; // GIFs load as bitmaps too

    PictureFile(std::string path, Format format, int widthPixels, int heightPixels);

    // The path the picture was loaded from, as given to the loader.
    const std::string& path() const { return m_path; }
    int widthPixels() const { return m_widthPixels; }
    int heightPixels() const { return m_heightPixels; }
    Format formatKind() const { return m_format; }
    std::string format() const { return m_format == Format::Bmp ? "BMP" : "GIF"; }

    std::string typeName() const override { return "Picture"; }

    // "Width" and "Height" in HIMETRIC (1/100 mm) at 96 dots per inch, as the platform's
    // picture gives them (Long); "Type" 1 (bitmap). Read-only: a write fails with 383; any
    // other member 438.
    Value get(DispId id, const std::vector<Value>& index = {}) override;
    void put(DispId id, const Value& value, const std::vector<Value>& index = {}) override;
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

    // The path, as a JSON string.
    nlohmann::json describe() const override { return m_path; }

private:
    std::string m_path;
    Format m_format;
    int m_widthPixels;
    int m_heightPixels;
};

// Loads the picture at path (UTF-8), reading only the header. Throws Failure 53 ("File not
// found", naming the path) when there is no such file and 481 ("Invalid picture") when it is
// no BMP or GIF whose size can be read.
std::shared_ptr<PictureFile> loadPictureFile(const std::string& path);

} // namespace rotavist::platform
