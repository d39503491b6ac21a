// Picture files: the loader reads a BMP's or GIF's header for its size.
#include "fuzz_support.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static const auto file = fuzz::scratch().path() / "picture.bmp";
    fuzz::writeBytes(file, fuzz::asText(data, size));
    try {
        const auto picture = platform::loadPictureFile(file.string());
        (void)picture->getByName("Width");
        (void)picture->getByName("Height");
    } catch (const Failure&) {
    }
    return 0;
}
