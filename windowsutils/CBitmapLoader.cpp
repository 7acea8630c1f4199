/*
 * Loads a bitmap from a module's resources, or from a picture file that is read whole into memory
 * and decoded by OLE, and then answers questions about its size, format and pixels through GDI.
 * Each load first drops what was held before. A non-null mPicture means the picture object owns
 * the bitmap handle, and Detach chooses how to free it by that. The negative height and the row
 * order of the pixel data belong together and have to change together.
 */
#include "windowsutils/CBitmapLoader.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>

namespace {

// A bitmap's description as the display reports it, with its colour masks.
struct SBitmapDescription {
    BITMAPINFOHEADER header;
    // Sized for a full palette as well: for an 8-bit bitmap GetDIBits writes up to 256 colour
    // entries behind the header, and GetData passes this structure to it.
    DWORD masks[256];
};

bool Describe(HBITMAP bitmap, SBitmapDescription& description) {
    // The bit count has to be zero on the first call: that asks GetDIBits to describe the bitmap
    // instead of converting it.
    std::memset(&description, 0, sizeof description);
    description.header.biSize = sizeof(BITMAPINFOHEADER);
    HDC screen = GetDC(nullptr);
    // The first call fills the header; the second the masks of a bit-field bitmap.
    bool ok = GetDIBits(screen, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&description),
                        DIB_RGB_COLORS) != 0;
    if (ok && description.header.biCompression == BI_BITFIELDS)
        GetDIBits(screen, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&description), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return ok;
}

} // namespace

CBitmapLoader::CBitmapLoader() : mBitmap(nullptr), mPicture(nullptr) {}

CBitmapLoader::~CBitmapLoader() { CBitmapLoader::Detach(); }

void CBitmapLoader::Detach() {
    if (mPicture)
        mPicture->Release(); // the bitmap belongs to the picture
    else if (mBitmap)
        DeleteObject(mBitmap);
    mPicture = nullptr;
    mBitmap = nullptr;
}

bool CBitmapLoader::Load(const char* moduleName, WORD resourceId) {
    // The qualified call skips overrides, so a derived Load does its own cleanup before calling
    // this one.
    CBitmapLoader::Detach();
    // GetModuleHandleA does not add a reference to the module, so there is nothing to free
    // afterwards.
    HMODULE module = GetModuleHandleA(moduleName);
    if (!module)
        return false;
    mBitmap = LoadBitmapA(module, MAKEINTRESOURCEA(resourceId));
    return mBitmap != nullptr;
}

bool CBitmapLoader::Load(const char* path) {
    CBitmapLoader::Detach();
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, nullptr);
    // An empty file or a failed size query leaves memory null, which ends in the common failure
    // path below. The block is moveable because CreateStreamOnHGlobal requires it.
    HGLOBAL memory = size != 0 && size != INVALID_FILE_SIZE ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    bool read = false;
    if (memory) {
        void* bytes = GlobalLock(memory);
        DWORD got = 0;
        // Fewer bytes than the file size count as a failed read, so the decoder never sees a
        // truncated copy.
        read = bytes && ReadFile(file, bytes, size, &got, nullptr) && got == size;
        GlobalUnlock(memory);
    }
    CloseHandle(file);
    if (!read) {
        if (memory)
            GlobalFree(memory);
        return false;
    }
    // The stream owns the memory from here and frees it on its release.
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return false;
    }
    IPicture* picture = nullptr;
    HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture));
    // This also frees the file's bytes, whether or not decoding worked, so the paths below must
    // not call GlobalFree.
    stream->Release();
    if (FAILED(hr) || !picture)
        return false;
    mPicture = picture;
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    // OLE also decodes icons and metafiles, whose handles are not bitmaps; those are turned down
    // here and the picture is released.
    if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle))) {
        CBitmapLoader::Detach();
        return false;
    }
    mBitmap = reinterpret_cast<HBITMAP>(static_cast<ULONG_PTR>(handle));
    BITMAP description;
    if (GetObjectA(mBitmap, sizeof description, &description) == 0) {
        CBitmapLoader::Detach();
        return false;
    }
    return true;
}

bool CBitmapLoader::GetSize(LONG& width, LONG& height) const {
    // GetWidth and GetHeight ignore the result and rely on these zeros when there is no bitmap.
    width = height = 0;
    BITMAP description;
    if (!mBitmap || GetObjectA(mBitmap, sizeof description, &description) == 0)
        return false;
    width = description.bmWidth;
    height = description.bmHeight;
    return true;
}

int CBitmapLoader::GetWidth() {
    LONG width, height;
    GetSize(width, height);
    return width;
}

int CBitmapLoader::GetHeight() {
    LONG width, height;
    GetSize(width, height);
    return -height;
}

EColorFormat CBitmapLoader::GetColor() {
    SBitmapDescription description;
    if (!mBitmap || !Describe(mBitmap, description))
        return kColorUnknown;
    switch (description.header.biBitCount) {
    case 8:
        return kColorRgb8;
    case 16:
        // The red mask tells the two 16-bit layouts apart: 0xF800 is red in the top five bits, so
        // 5-6-5. Another mask, such as 0x7C00, or no masks at all is taken as 5-5-5.
        return description.header.biCompression == BI_BITFIELDS && description.masks[0] == 0xF800
                   ? kColorRgb565
                   : kColorRgb555;
    case 24:
        return kColorRgb24;
    case 32:
        return kColorRgb32;
    default:
        return kColorUnknown;
    }
}

BYTE* CBitmapLoader::GetData() {
    SBitmapDescription description;
    if (!mBitmap || !Describe(mBitmap, description) || description.header.biSizeImage == 0)
        return nullptr;
    LONG rows = description.header.biHeight < 0 ? -description.header.biHeight : description.header.biHeight;
    // biSizeImage includes the padding of each row to four bytes: a 24-bit row of 5 pixels has 15
    // bytes but takes 16.
    BYTE* data = new BYTE[description.header.biSizeImage]();
    // Top row first, as the negative height of GetHeight says.
    description.header.biHeight = -rows;
    HDC screen = GetDC(nullptr);
    int copied = GetDIBits(screen, mBitmap, 0, static_cast<UINT>(rows), data,
                           reinterpret_cast<BITMAPINFO*>(&description), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (copied == 0) {
        delete[] data;
        return nullptr;
    }
    return data;
}
