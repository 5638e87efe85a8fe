/*
 * Holds the backend's GDI+ helpers: a start-up that runs once per process and reports its result
 * on every call, a lookup of an installed encoder by MIME type, and conversion from UTF-8 to
 * UTF-16.
 */
#include "gui/win32/Gdiplus.h"

#include <mutex>
#include <stdexcept>
#include <vector>

namespace bz::gui::win32 {

void startGdiplus() {
    static std::once_flag once;
    static Gdiplus::Status status = Gdiplus::GenericError;
    // call_once runs the start-up only once even when several threads call at the same time. The
    // stored status makes every later call throw again if the start-up failed.
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        status = Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
    if (status != Gdiplus::Ok)
        throw std::runtime_error("Cannot start GDI+");
}

bool encoderClsid(const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // The buffer is sized by the byte count GDI+ reports, not by the record count, and is then
    // read as an array of codec records.
    std::vector<unsigned char> storage(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, mimeType) == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

std::wstring widen(const std::string& text) {
    if (text.empty())
        return {};
    int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) // not UTF-8: take the bytes as Latin-1
        return std::wstring(text.begin(), text.end());
    // The first call, with no buffer, returns the needed length; the second fills a string of
    // exactly that length.
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

} // namespace bz::gui::win32
