/*
 * Loads a picture file by reading the whole file into memory, with its type and size checked
 * before any bytes are read. The bytes then go to the TurboJPEG decoder when they start like a
 * JPEG, and to Qt's reader otherwise, including when the JPEG decoder declines the colour space.
 * The size check and the allocator here are shared by the decoders, so they refuse the same
 * pictures with the same messages.
 */
#include "platform/PictureLoader.h"

#include "platform/PictureDecoders.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora::platform {
namespace detail {

void CheckPictureSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) throw PictureError("The picture has no pixels.");
    // The limit is reported in whole megapixels, rounded down.
    if (width * height > MaxPicturePixels)
        throw PictureError("The picture is " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels; pictures over " +
                           std::to_string(MaxPicturePixels / 1'000'000) +
                           " megapixels are not loaded.");
}

PixelBuffer AllocatePicture(int64_t width, int64_t height) {
    CheckPictureSize(width, height);
    PixelBuffer pixels = PixelBuffer::AllocateForOverwrite(width, height);
    // An empty buffer is how a failed allocation shows.
    if (!pixels)
        throw PictureError("Not enough memory for a picture of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels.");
    return pixels;
}

} // namespace detail

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A failed open leaves a negative descriptor, which is not closed.
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void ThrowSystemError(int error) {
    throw PictureError(std::strerror(error));
}

std::vector<uint8_t> ReadWholeFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a pipe or a device under a picture's name is refused below instead
    // of waiting for a writer for ever; reading a regular file is not affected.
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) ThrowSystemError(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) ThrowSystemError(errno);
    // Directories get the system's own message for EISDIR.
    if (S_ISDIR(info.st_mode)) ThrowSystemError(EISDIR);
    if (!S_ISREG(info.st_mode)) throw PictureError("Not a regular file.");
    // Checked before reading, so an empty file never reaches a decoder.
    if (info.st_size == 0) throw PictureError("The file is empty.");
    if (info.st_size > MaxPictureFileBytes)
        // Rounded up, so that a file just over the bound does not read as the bound itself.
        throw PictureError("The file is " + std::to_string((info.st_size + (1 << 20) - 1) >> 20) +
                           " MB long; picture files over " +
                           std::to_string(MaxPictureFileBytes >> 20) + " MB are not loaded.");

    std::vector<uint8_t> data(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(file.get(), data.data() + done, data.size() - done);
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowSystemError(errno);
        if (n == 0) break; // the file shrank while we read it
        done += static_cast<std::size_t>(n);
    }
    // Trims the buffer to the bytes actually read when the file shrank during the read.
    data.resize(done);
    if (data.empty()) throw PictureError("The file is empty.");
    return data;
}

} // namespace

Picture LoadPicture(const QString& path) {
    return DecodePicture(ReadWholeFile(path));
}

Picture DecodePicture(std::span<const uint8_t> data) {
    if (detail::LooksLikeJpeg(data)) {
        // An empty result means a CMYK or YCCK JPEG, which falls through to Qt's reader.
        if (std::optional<Picture> picture = detail::DecodeJpeg(data)) return std::move(*picture);
    }
    return detail::DecodeWithQt(data);
}

} // namespace vellora::platform
