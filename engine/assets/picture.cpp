/*
 * Turns PNG or JPEG bytes into premultiplied RGBA pixels, and turns a picture back into a PNG.
 * `Decode` picks the decoder by the leading bytes, not by the name; the decoder settles the size,
 * allocates and fills the pixels, and `Premultiply` runs last. `Encode` undoes the
 * premultiplication on a copy and splices in a text chunk with density and border, which
 * `ReadNotes` looks for at the same fixed offset. The two must therefore agree on the chunk's
 * layout.
 */
#include "engine/assets/picture.h"

#include <algorithm>
#include <sstream>

#include <SDL_image.h>
#include <fmt/format.h>
#include <png.h>

#include "base/digest.h"
#include "engine/templates/setting.h"

namespace scorvex::engine {
namespace {

constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view JpegSignature = "\xff\xd8";
/// A text chunk right after the header chunk holds the density and the border.
constexpr std::size_t NotesOffset = 33;
// The length is given because the tag ends in a zero byte, which would otherwise be dropped: 4
// bytes of chunk type, 7 of keyword and the separator.
constexpr std::string_view NotesTag{"tEXtScorvex\0", 12};

[[noreturn]] void Fail(std::string_view name, std::string_view reason) {
    throw ContentException(fmt::format("{}: unable to read the picture: {}", name, reason));
}

std::uint32_t ReadBigEndian(std::string_view bytes) {
    std::uint32_t number = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended where `char` is signed. The
    // bytes 01 00 give 256.
    for (const char byte : bytes) number = number << 8 | static_cast<std::uint8_t>(byte);
    return number;
}

std::string BigEndian(std::uint32_t number) {
    return {static_cast<char>(number >> 24), static_cast<char>(number >> 16), static_cast<char>(number >> 8),
            static_cast<char>(number)};
}

// Both decoders come through here before they write pixels. The limit keeps the buffer to at most
// 8192 * 8192 * 4 = 268435456 bytes, so the sizes also fit an `int`.
void Allocate(Picture& picture, std::uint32_t width, std::uint32_t height, std::string_view name) {
    if (width == 0 || height == 0 || width > Picture::MaxSide || height > Picture::MaxSide) {
        Fail(name, fmt::format("a size of {}x{} is not supported", width, height));
    }
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Pixels.resize(std::size_t{width} * height * 4);
}

// Frees what libpng attached to the image even when `Fail` throws midway. Copying is barred
// because two copies would free the same data.
struct PngImage : png_image {
    PngImage() : png_image{.version = PNG_IMAGE_VERSION} {}
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(this); }
};

// Notes that are absent or do not parse leave the defaults in place. The 100 bytes may run past
// the chunk; parsing stops at the semicolon that `Encode` writes after the last number. Density
// must be above zero because `Size` divides by it.
void ReadNotes(Picture& picture, std::string_view bytes) {
    if (bytes.size() < NotesOffset + 4 || !bytes.substr(NotesOffset + 4).starts_with(NotesTag)) return;
    std::istringstream notes(std::string(bytes.substr(NotesOffset + 4 + NotesTag.size(), 100)));
    notes.imbue(std::locale::classic());
    float density = 0;
    Insets border;
    if (notes >> density >> border.Left >> border.Top >> border.Right >> border.Bottom && density > 0) {
        picture.Density = density;
        picture.Border = border;
    }
}

void DecodePng(Picture& picture, std::string_view bytes, std::string_view name) {
    PngImage image;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) Fail(name, image.message);
    Allocate(picture, image.width, image.height, name);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr)) Fail(name, image.message);
    ReadNotes(picture, bytes);
}

/// Finds the frame header, so that an absurd size is refused before the decoder allocates it.
void AllocateForJpeg(Picture& picture, std::string_view bytes, std::string_view name) {
    for (std::size_t at = 2; at + 9 <= bytes.size() && bytes[at] == '\xff';) {
        const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker >= 0xc0 && marker <= 0xc2) {
            return Allocate(picture, ReadBigEndian(bytes.substr(at + 7, 2)), ReadBigEndian(bytes.substr(at + 5, 2)),
                            name);
        }
        // A segment's length counts its own two bytes but not the marker, so a length of 16 at
        // offset 2 leads to 20. A second 0xff is padding and is stepped over singly. Each turn
        // moves forward, so the loop ends.
        at += marker == 0xff ? 1 : 2 + ReadBigEndian(bytes.substr(at + 2, 2));
    }
    Fail(name, "it has no frame header");
}

void DecodeJpeg(Picture& picture, std::string_view bytes, std::string_view name) {
    AllocateForJpeg(picture, bytes, name);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "JPG"), &SDL_FreeSurface);
    // The buffer was sized from the frame header, so the decoded surface must match it before
    // anything is converted into it.
    if (!surface || surface->w != picture.Width || surface->h != picture.Height ||
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, picture.Pixels.data(), picture.Width * 4) != 0) {
        Fail(name, SDL_GetError());
    }
}

void Premultiply(Picture& picture) {
    picture.IsOpaque = true;
    for (std::uint8_t *pixel = picture.Pixels.data(), *end = pixel + picture.Pixels.size(); pixel != end; pixel += 4) {
        if (pixel[3] == 255) continue;
        picture.IsOpaque = false;
        // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
        for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>((pixel[i] * pixel[3] + 127) / 255);
    }
}

// Takes the pixels by value, so the picture itself stays premultiplied. Alpha 0 is skipped to
// avoid dividing by zero, and the cap covers a colour above its alpha. Rounding can lose a step:
// 100 at alpha 128 gives 25564 / 128 = 199, where 200 went in.
std::vector<std::uint8_t> WithStraightAlpha(std::vector<std::uint8_t> pixels) {
    for (std::uint8_t *pixel = pixels.data(), *end = pixel + pixels.size(); pixel != end; pixel += 4) {
        if (pixel[3] == 255 || pixel[3] == 0) continue;
        for (int i = 0; i < 3; ++i) {
            pixel[i] = static_cast<std::uint8_t>(std::min((pixel[i] * 255 + pixel[3] / 2) / pixel[3], 255));
        }
    }
    return pixels;
}

}  // namespace

std::shared_ptr<Picture> Picture::Decode(std::string_view bytes, std::string_view name) {
    auto picture = std::make_shared<Picture>();
    if (bytes.starts_with(PngSignature)) {
        DecodePng(*picture, bytes, name);
    } else if (bytes.starts_with(JpegSignature)) {
        DecodeJpeg(*picture, bytes, name);
    } else {
        Fail(name, "it is neither PNG nor JPEG");
    }
    Premultiply(*picture);
    return picture;
}

std::string Picture::Encode() const {
    if (Width <= 0 || Height <= 0 || Pixels.size() != static_cast<std::size_t>(Width) * Height * 4) {
        throw InvalidOperationException("The pixels of the picture '" + Name + "' do not match its size.");
    }
    PngImage image;
    image.width = static_cast<png_uint_32>(Width);
    image.height = static_cast<png_uint_32>(Height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;

    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string file(size, '\0');
    // `size` goes in as the room available and comes back as the bytes written, so the tail of
    // `file` beyond it is not part of the PNG.
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, WithStraightAlpha(Pixels).data(), 0, nullptr)) {
        throw IOException(fmt::format("Unable to encode the picture '{}': {}", Name, image.message));
    }

    const std::string notes =
        fmt::format("{}{} {} {} {} {};", NotesTag, Density, Border.Left, Border.Top, Border.Right, Border.Bottom);
    // A PNG chunk's length leaves out its 4 type bytes, while its checksum covers them. The chunk
    // goes in at 33, past the 8 signature bytes and the 25 of the header chunk.
    const std::string chunk = BigEndian(static_cast<std::uint32_t>(notes.size() - 4)) + notes + BigEndian(Crc32(notes));
    return file.substr(0, NotesOffset) + chunk + file.substr(NotesOffset, size - NotesOffset);
}

}  // namespace scorvex::engine
