/*
 * Helpers that write BMP files, locate fixtures made by the build, and read or compare pixels.
 * Colours are passed as 0xRRGGBB, while files and 32-bit pixels store blue first, so both the
 * writer and the reader turn the byte order round.
 */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A 24-bit bottom-up BMP file of the given pixels (top row first, 0xRRGGBB);
// false when the file could not be written whole.
inline bool WriteBmp(const std::string& path, int width, int height, const std::vector<DWORD>& topDown) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives (15 + 3) & ~3 = 16.
    int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + row * height;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = row * height;
    std::string bytes(reinterpret_cast<char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<char*>(&info), sizeof info);
    // A positive biHeight means that the bottom row comes first in the file, so the rows are
    // appended from last to first.
    for (int y = height - 1; y >= 0; --y) {
        // The line starts out as zeros, which also fills the padding behind the last pixel.
        std::string line(row, '\0');
        for (int x = 0; x < width; ++x) {
            DWORD c = topDown[y * width + x];
            line[x * 3] = static_cast<char>(c & 0xFF);
            line[x * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
            line[x * 3 + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
        bytes += line;
    }
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
    return ok && written == bytes.size();
}

// The program's folder, where the build puts generated fixtures.
inline std::string ProgramFolder() {
    char path[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the trailing backslash, so callers can append a file name directly.
    return folder.substr(0, folder.rfind('\\') + 1);
}

// The blue, green, red bytes of a 32-bit pixel as 0xRRGGBB.
inline DWORD Rgb32At(const BYTE* bits, int width, int row, int x) {
    // row counts in storage order, so in a bottom-up bitmap row 0 is the lowest. For width 5, row
    // 2 and x 0 the pixel starts at byte 40; 32-bit rows need no padding.
    const BYTE* p = bits + (static_cast<size_t>(row) * width + x) * 4;
    return (static_cast<DWORD>(p[2]) << 16) | (p[1] << 8) | p[0];
}

// Compares channel by channel with signed differences, so a darker first colour does not wrap
// round to a huge value.
inline bool Near(DWORD a, DWORD b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}
