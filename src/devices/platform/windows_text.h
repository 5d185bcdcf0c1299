/*
 * Both conversions call the Windows API twice on the same input: first without a buffer to learn
 * the length, then to fill a string of that size.
 */
#pragma once
// UTF-8 text to and from the wide text of the Windows API (Windows only).

#include <windows.h>

#include <string>

namespace devices::platform {

inline std::wstring wide(const std::string& utf8) {
    // The API fails on a length of 0, so empty text returns early.
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

inline std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    // The explicit length leaves out the terminator: L"é" gives 2, its UTF-8 bytes.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace devices::platform
