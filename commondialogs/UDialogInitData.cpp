#include "commondialogs/UDialogInitData.h"

#include <cstring>

namespace {

// Resource compilers write the 16-bit add-string codes into the data.
const WORD kListAddString16 = 0x0401;
const WORD kComboAddString16 = 0x0403;
const LPCSTR kDialogInitType = MAKEINTRESOURCEA(240);

} // namespace

bool UDialogInitData::Execute(CWnd* dialog, UINT templateId) {
    if (!dialog || !dialog->GetSafeHwnd())
        return false;
    LPCSTR name = MAKEINTRESOURCEA(templateId);
    HINSTANCE module = AfxFindResourceHandle(name, kDialogInitType);
    HRSRC resource = ::FindResourceA(module, name, kDialogInitType);
    HGLOBAL handle = resource ? ::LoadResource(module, resource) : nullptr;
    const BYTE* data = handle ? static_cast<const BYTE*>(::LockResource(handle)) : nullptr;
    if (!data)
        return false;
    const BYTE* end = data + ::SizeofResource(module, resource);
    bool filled = true;
    // Each entry: control id, message (16 bits each), data length (32 bits),
    // the data; a control id of 0 ends the list. Entries are not aligned.
    while (data + sizeof(WORD) <= end) {
        WORD control = 0;
        std::memcpy(&control, data, sizeof control);
        if (control == 0)
            break;
        WORD message = 0;
        DWORD length = 0;
        if (data + 2 * sizeof(WORD) + sizeof(DWORD) > end)
            return false;
        std::memcpy(&message, data + sizeof(WORD), sizeof message);
        std::memcpy(&length, data + 2 * sizeof(WORD), sizeof length);
        data += 2 * sizeof(WORD) + sizeof(DWORD);
        if (length > static_cast<DWORD>(end - data))
            return false;
        // A string must end inside its entry.
        bool terminated = length > 0 && std::memchr(data, 0, length) != nullptr;
        UINT code = message == kComboAddString16  ? CB_ADDSTRING
                    : message == kListAddString16 ? LB_ADDSTRING
                                                  : 0;
        if (code && terminated) {
            LRESULT result = dialog->SendDlgItemMessage(control, code, 0, reinterpret_cast<LPARAM>(data));
            if (result == CB_ERR || result == CB_ERRSPACE)
                filled = false;
        }
        data += length;
    }
    return filled;
}
