#pragma once
// GDI+ for the toolkit's Windows backend: the library's headers, and the one
// start-up the process needs before any GDI+ object is made.
// windows.h first, then what GDI+ needs of COM, then GDI+.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>

namespace bz::gui::win32 {

// Starts GDI+ once per process (it stays up: shutting it down while a host
// may still hold our pictures is not safe). Throws std::runtime_error when
// it cannot start. Any thread.
void startGdiplus();

// The class id of GDI+'s encoder for `mimeType` ("image/png"); false when
// there is none.
bool encoderClsid(const wchar_t* mimeType, CLSID& clsid);

// UTF-16 of a UTF-8 text, for the system's wide-character calls.
std::wstring widen(const std::string& text);

} // namespace bz::gui::win32
