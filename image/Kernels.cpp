/*
 * Loads the pixel kernel shared library at run time and gives each of its exports a wrapper of the
 * same name. LibraryPath works out the file once, Library opens it once, and Bind looks up one
 * export in it. Each wrapper binds on its first call and keeps the pointer in a function-local
 * static, so later calls go straight to the kernel. A failure at any of these steps goes through
 * Fail, which shows a critical message and ends the process, so no wrapper ever calls through a
 * null pointer. The pointer types come from the kernel header's declarations of the same names.
 */
#include "image/Kernels.h"

#include "platform/Dialogs.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace vellora::image::kernels {
namespace {

// The file name that is searched for; it also appears in every failure message.
constexpr const char* LibraryName = "librastrel.so";

// std::_Exit runs no atexit handlers or static destructors and does not flush stdio, so
// fflush(nullptr) first writes out any output that is still buffered.
[[noreturn]] void Fail(const QString& text) {
    platform::ui().MsgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
    std::fflush(nullptr);
    // Nothing can be drawn without the kernels; leave at once rather than run teardown code
    // that may need them.
    std::_Exit(EXIT_FAILURE);
}

std::filesystem::path LibraryPath() {
    // A function-local static with a lambda initialiser is computed once, and its initialisation
    // is thread-safe, so the file system is searched on the first call only.
    static const std::filesystem::path path = [] {
        std::error_code error;
        // On Linux, /proc/self/exe is a symbolic link to the running executable.
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error)
            Fail(QStringLiteral("The program's own folder cannot be found (%1), so the pixel "
                                "kernel library \"%2\" cannot be loaded.")
                     .arg(QString::fromStdString(error.message()), LibraryName));
        // Beside the program (a build tree), else in the private folder an installation puts
        // it in (bin/../lib/vellora).
        const std::filesystem::path beside = exe.parent_path() / LibraryName;
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "lib" / "vellora" / LibraryName;
        // The installed path wins only when the file beside the program is missing and the
        // installed one exists. When neither exists, the beside path is returned, so the dlopen
        // error names it.
        if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error))
            return installed;
        return beside;
    }();
    return path;
}

void* Library() {
    static void* const handle = [] {
        const std::filesystem::path path = LibraryPath();
        // RTLD_NOW resolves all of the library's own symbols at load time, so a broken dependency
        // fails here and not in the middle of drawing. RTLD_LOCAL keeps its symbols out of reach
        // of libraries loaded later.
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            Fail(QStringLiteral("The pixel kernel library \"%1\" cannot be loaded:\n%2")
                     .arg(QString::fromStdString(path.string()), QString::fromUtf8(dlerror())));
        return h;
    }();
    return handle;
}

// Fn is a function type, so the result is a pointer to that function; a missing export ends the
// process through Fail.
template <typename Fn> Fn* Bind(const char* name) {
    void* symbol = dlsym(Library(), name);
    if (!symbol)
        Fail(QStringLiteral("The pixel kernel library \"%1\" has no function \"%2\".")
                 .arg(QString::fromStdString(LibraryPath().string()), name));
    return reinterpret_cast<Fn*>(symbol);
}

} // namespace

int32_t AdjustRGB(const DibInfo* image, int32_t factor0, int32_t factor1, int32_t factor2) {
    // Every wrapper follows this pattern: Bind runs on the first call only, and because a failed
    // bind never returns, fn is never null when it is used.
    static auto* const fn = Bind<decltype(::AdjustRGB)>("AdjustRGB");
    return fn(image, factor0, factor1, factor2);
}

int32_t AddRGB(const DibInfo* image, int32_t amount0, int32_t amount1, int32_t amount2) {
    static auto* const fn = Bind<decltype(::AddRGB)>("AddRGB");
    return fn(image, amount0, amount1, amount2);
}

int32_t InvertRGB(const DibInfo* image) {
    static auto* const fn = Bind<decltype(::InvertRGB)>("InvertRGB");
    return fn(image);
}

int32_t SetColour(const DibInfo* image, int32_t colour) {
    static auto* const fn = Bind<decltype(::SetColour)>("SetColour");
    return fn(image, colour);
}

int32_t DoUndo() {
    // DoUndo takes no image; it acts on the library's single undo slot, whichever image that slot
    // refers to.
    static auto* const fn = Bind<decltype(::DoUndo)>("DoUndo");
    return fn();
}

int32_t PasteAlphaMask(const DibInfo* dest, const DibInfo* mask, int32_t colour) {
    static auto* const fn = Bind<decltype(::PasteAlphaMask)>("PasteAlphaMask");
    return fn(dest, mask, colour);
}

int32_t OrAlphaMask(const DibInfo* dest, const DibInfo* source) {
    static auto* const fn = Bind<decltype(::OrAlphaMask)>("OrAlphaMask");
    return fn(dest, source);
}

int32_t PaintRectangle(const DibInfo* image, const DibPoint* corner, const DibPoint* opposite,
                       int32_t colour, int32_t alpha) {
    static auto* const fn = Bind<decltype(::PaintRectangle)>("PaintRectangle");
    return fn(image, corner, opposite, colour, alpha);
}

int32_t PastePicAlpha(const DibInfo* dest, const DibInfo* source, const DibInfo* mask,
                      const DibPoint* pos) {
    static auto* const fn = Bind<decltype(::PastePicAlpha)>("PastePicAlpha");
    return fn(dest, source, mask, pos);
}

int32_t PasteBrushAlpha(const DibInfo* dest, int32_t colour, int32_t transparency,
                        const DibInfo* mask, const DibPoint* pos, int32_t saveUndo) {
    static auto* const fn = Bind<decltype(::PasteBrushAlpha)>("PasteBrushAlpha");
    return fn(dest, colour, transparency, mask, pos, saveUndo);
}

int32_t ReSamplePic(const DibInfo* source, const DibInfo* dest) {
    static auto* const fn = Bind<decltype(::ReSamplePic)>("ReSamplePic");
    return fn(source, dest);
}

int32_t ScalePastePic(const DibInfo* source, const DibPointF* sp, const DibPointF* ss,
                      const DibInfo* dest, const DibPointF* dp, const DibPointF* ds) {
    static auto* const fn = Bind<decltype(::ScalePastePic)>("ScalePastePic");
    return fn(source, sp, ss, dest, dp, ds);
}

int32_t Rotate(const DibInfo* source, const DibInfo* dest, int32_t code) {
    static auto* const fn = Bind<decltype(::Rotate)>("Rotate");
    return fn(source, dest, code);
}

int32_t CopyArea(const DibInfo* source, const DibInfo* dest, const DibPoint* sp,
                 const DibPoint* size, const DibPoint* dp) {
    static auto* const fn = Bind<decltype(::CopyArea)>("CopyArea");
    return fn(source, dest, sp, size, dp);
}

int32_t DrawLine(const DibInfo* image, const DibPoint* start, const DibPoint* end, int32_t colour) {
    static auto* const fn = Bind<decltype(::DrawLine)>("DrawLine");
    return fn(image, start, end, colour);
}

int32_t DrawCircle(const DibInfo* image, const DibPoint* centre, int32_t radius, int32_t colour) {
    static auto* const fn = Bind<decltype(::DrawCircle)>("DrawCircle");
    return fn(image, centre, radius, colour);
}

int32_t HighLightEdges(const DibInfo* source, const DibInfo* dest, const DibInfo* brush) {
    static auto* const fn = Bind<decltype(::HighLightEdges)>("HighLightEdges");
    return fn(source, dest, brush);
}

} // namespace vellora::image::kernels
