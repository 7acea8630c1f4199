/*
 * Runs the program as a separate process and works it from outside, as a user would, through
 * window messages, real mouse and key input and the registry. Start, or Launch followed by
 * WaitForFrame, fills mProcess and mFrame, and nearly all the window calls build on these two.
 * Windows are found by enumerating and filtering by process, class, title or control id. Control
 * messages that carry a pointer to a structure need memory the program itself can reach, so they
 * go through a RemoteBlock: write the request, send the message, read the answer back. Destroying
 * the driver ends a program that is still running.
 */
#include "quillovideo/tests/ProgramDriver.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "quillovideo/tests/ProgramDataFiles.h"

#include <commctrl.h>
#include <commdlg.h>
#include <sddl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

namespace {

// Matched as a part of the window title, so the frame is still found when more text, such as a
// version, follows.
const char kFrameTitle[] = "Selvane Quillo Video";
// The first three ids are looked up among the frame's direct children; the list lies one level
// deeper, inside the first pane.
const UINT kPaneFirst = 0xE900;
const UINT kStatusBarId = 0xE801;
const UINT kReBarId = 0xE804;
const UINT kListId = 1000;

// The caller starts found at null, and it stays null when no window has the id.
struct FindId {
    UINT id;
    HWND found;
};

// Returning FALSE ends the enumeration, so when several windows share the id the first one met is
// taken.
BOOL CALLBACK FindById(HWND window, LPARAM param) {
    FindId* data = reinterpret_cast<FindId*>(param);
    if (static_cast<UINT>(GetDlgCtrlID(window)) != data->id)
        return TRUE;
    data->found = window;
    return FALSE;
}

// An empty className or title places no condition on the window; found collects the matches in
// enumeration order.
struct FindData {
    DWORD process;
    std::string className;
    std::string title;
    std::vector<HWND> found;
};

// The class must match exactly, the title only in part. The title is tested last because reading
// it sends the window a message that may wait for seconds, while the other tests return at once.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    FindData* data = reinterpret_cast<FindData*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != data->process || !IsWindowVisible(window))
        return TRUE;
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    if (!data->className.empty() && data->className != name)
        return TRUE;
    if (!data->title.empty() && ProgramDriver::Text(window).find(data->title) == std::string::npos)
        return TRUE;
    data->found.push_back(window);
    return TRUE;
}

// Appends to the caller's string, one line per control. Controls without text are passed over, so
// a dialog's icon adds no blank line. For texts "Name" and "a.mp4" the string gains two lines in
// that order.
BOOL CALLBACK CollectStatics(HWND window, LPARAM param) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0 || lstrcmpiA(name, "Edit") == 0) {
        std::string text = ProgramDriver::Text(window);
        if (!text.empty()) {
            std::string* all = reinterpret_cast<std::string*>(param);
            *all += text + "\n";
        }
    }
    return TRUE;
}

} // namespace

// A block of memory inside the other process. Address is valid only there: it may be put in
// messages and structures but must not be dereferenced here. If the allocation fails the address
// is null, and Write and Read return false.
ProgramDriver::RemoteBlock::RemoteBlock(HANDLE process, size_t size)
    : mProcess(process),
      mAddress(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}

// MEM_RELEASE requires a size of zero and frees the whole block. The process handle is only
// borrowed, so it must stay open for as long as the block lives.
ProgramDriver::RemoteBlock::~RemoteBlock() {
    if (mAddress)
        VirtualFreeEx(mProcess, mAddress, 0, MEM_RELEASE);
}

// The offset lets a structure and the text buffer behind it share one block. A partial copy counts
// as failure.
bool ProgramDriver::RemoteBlock::Write(const void* data, size_t size, size_t offset) const {
    SIZE_T done = 0;
    return mAddress &&
           WriteProcessMemory(mProcess, static_cast<char*>(mAddress) + offset, data, size, &done) &&
           done == size;
}

bool ProgramDriver::RemoteBlock::Read(void* data, size_t size, size_t offset) const {
    SIZE_T done = 0;
    return mAddress &&
           ReadProcessMemory(mProcess, static_cast<char*>(mAddress) + offset, data, size, &done) &&
           done == size;
}

// The empty initialiser zeroes the handles; IsRunning, Kill and the destructor take a null handle
// to mean that no process was started.
ProgramDriver::ProgramDriver() : mProcess(), mFrame(nullptr) {}

// The process is ended before its handle is closed, as ending it needs the handle. This applies to
// an attached process as well.
ProgramDriver::~ProgramDriver() {
    if (IsRunning())
        Kill();
    if (mProcess.hProcess)
        CloseHandle(mProcess.hProcess);
    if (mProcess.hThread)
        CloseHandle(mProcess.hThread);
}

// The folder of the running test executable, without a trailing backslash: "C:\bin\tests.exe"
// gives "C:\bin". The program and its modules are expected beside it.
std::string ProgramDriver::ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\'));
}

std::string ProgramDriver::ProgramPath() { return ProgramFolder() + "\\quillovideo.exe.so"; }

// Starts the program and looks for its frame about every 100 ms until it appears, the process ends
// or the time is up. A timeout returns false but leaves the process running, which Launch makes
// use of.
bool ProgramDriver::Start(DWORD timeoutMs, DWORD settleMs) {
    // The program's launcher script starts Wine's loader by this name.
    const char* loaders[] = {"/usr/bin/wine64", "/usr/lib/wine/wine64", "/usr/bin/wine"};
    // The first loader that exists wins. The variable is set in this process's own environment,
    // which the new process inherits because CreateProcessA is given no environment of its own.
    for (const char* loader : loaders)
        if (ShellProbe::Run(std::string("test -x ") + loader + " && echo yes") == "yes\n") {
            SetEnvironmentVariableA("WINELOADER", loader);
            break;
        }
    // With QV_ATTACH set, nothing is started: a program already running is taken over by its exact
    // window title, and both time arguments go unused. The thread handle stays null, which the
    // destructor allows for.
    if (getenv("QV_ATTACH")) {
        HWND frame = FindWindowA(nullptr, "Selvane Quillo Video for PSP 1.3");
        GetWindowThreadProcessId(frame, &mProcess.dwProcessId);
        mProcess.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, mProcess.dwProcessId);
        mFrame = frame;
        return frame != nullptr;
    }
    std::string command = "\"" + ProgramPath() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // CreateProcessA takes a non-const command line, so the text is copied into a writable buffer
    // with its own closing zero.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, ProgramFolder().c_str(),
                        &startup, &mProcess))
        return false;
    // Only the sleeps are counted, so the real wait can be somewhat longer. A timeout of 0 skips
    // the loop without looking once.
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        if ((mFrame = FindFrame()) != nullptr) {
            Settle(settleMs);
            return true;
        }
        if (!IsRunning())
            return false;
        Sleep(100);
    }
    return false;
}

// Other windows of the program may carry the same words in their title; the frame is the one that
// also has a menu bar.
HWND ProgramDriver::FindFrame() const {
    FindData data{mProcess.dwProcessId, "", kFrameTitle, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
    for (HWND window : data.found)
        if (GetMenu(window))
            return window;
    return nullptr;
}

// The message is posted, so a question the program asks while closing does not block the caller.
// Success means that the process has ended, not merely that the window has gone. Without a frame
// this only waits.
bool ProgramDriver::Close(DWORD timeoutMs) {
    if (mFrame)
        PostMessageA(mFrame, WM_CLOSE, 0, 0);
    return WaitForSingleObject(mProcess.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

// TerminateProcess returns before the process is really gone, hence the wait. A program ended this
// way reports exit code 99.
void ProgramDriver::Kill() {
    if (mProcess.hProcess) {
        TerminateProcess(mProcess.hProcess, 99);
        WaitForSingleObject(mProcess.hProcess, 10000);
    }
}

// A process handle becomes signalled when the process ends, so a wait of zero time that runs out
// means it is still alive.
bool ProgramDriver::IsRunning() const {
    return mProcess.hProcess && WaitForSingleObject(mProcess.hProcess, 0) == WAIT_TIMEOUT;
}

// STILL_ACTIVE is returned both while the program runs and when none was started; IsRunning tells
// the two apart.
DWORD ProgramDriver::GetExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (mProcess.hProcess)
        GetExitCodeProcess(mProcess.hProcess, &code);
    return code;
}

// GetDlgItem looks at direct children only; Descendant searches all levels.
HWND ProgramDriver::Child(UINT id) const { return GetDlgItem(mFrame, static_cast<int>(id)); }

HWND ProgramDriver::List() const {
    HWND panel = Child(kPaneFirst);
    return panel ? GetDlgItem(panel, kListId) : nullptr;
}

HWND ProgramDriver::StatusBar() const { return Child(kStatusBarId); }

// The tool bar is a child of the rebar, not of the frame, and is found there by its window class.
HWND ProgramDriver::ToolBar() const {
    HWND rebar = Child(kReBarId);
    return rebar ? FindWindowExA(rebar, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
}

// Posting returns at once, so a command that opens a modal dialog leaves the caller free to work
// that dialog. SendCommand instead waits until the command has been handled, for up to two
// minutes.
void ProgramDriver::Command(UINT id) const { PostMessageA(mFrame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void ProgramDriver::SendCommand(UINT id) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(mFrame, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, 120000, &result);
}

bool ProgramDriver::IsButtonEnabled(UINT id) const {
    return SendMessageA(ToolBar(), TB_ISBUTTONENABLED, id, 0) != 0;
}

// An id that the menu lacks gives an empty text, because the buffer starts zeroed.
std::string ProgramDriver::MenuItemText(HMENU menu, UINT id) {
    char text[256] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// Items without text, such as separators, are kept as empty strings, so an index in the result
// equals the position in the menu.
std::vector<std::string> ProgramDriver::MenuBarTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

// A null class or title matches anything, and the main frame is never returned. The limit is
// inclusive, so a timeout of 0 still looks once and 1000 looks up to eleven times.
HWND ProgramDriver::WaitForWindow(const char* className, const char* title, DWORD timeoutMs) const {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 100) {
        FindData data{mProcess.dwProcessId, className ? className : "", title ? title : "", {}};
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
        for (HWND window : data.found)
            if (window != mFrame)
                return window;
        Sleep(100);
    }
    return nullptr;
}

// "#32770" is the class name Windows gives its standard dialogs.
std::vector<HWND> ProgramDriver::Dialogs() const {
    FindData data{mProcess.dwProcessId, "#32770", "", {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

// Windows copies WM_GETTEXT's text between processes itself, so a local buffer is enough here.
// GetWindowText would not fetch the text of a control in another process. A window that does not
// answer within five seconds gives an empty string.
std::string ProgramDriver::Text(HWND window) {
    char text[4096] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                        &result);
    return text;
}

std::string ProgramDriver::DialogTexts(HWND dialog) {
    std::string all;
    EnumChildWindows(dialog, CollectStatics, reinterpret_cast<LPARAM>(&all));
    return all;
}

// Posts the notification a button sends its parent when clicked. It returns before the dialog has
// acted, so a caller must wait for the effect.
void ProgramDriver::Click(HWND dialog, int buttonId) {
    HWND button = GetDlgItem(dialog, buttonId);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Moves the real cursor and presses the real button, so the click goes to whatever window lies
// uppermost at that screen point. The coordinates are relative to the window's client area.
void ProgramDriver::ClickAt(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Press and release go in one call, so no other input can come between them.
    SendInput(2, input, sizeof(INPUT));
}

// Walks down the stacking order from the upper window. A window does not count as above itself.
bool ProgramDriver::IsAbove(HWND upper, HWND lower) {
    // Top-level windows are kept top first.
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == lower)
            return true;
    return false;
}

HWND ProgramDriver::Descendant(UINT id) const {
    FindId data{id, nullptr};
    EnumChildWindows(mFrame, FindById, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

// Collects all the section headers, picks the one whose text begins with the caption, and searches
// only within that header's parent, which keeps equal ids in the other section out. Null means
// that the section or the control does not exist. The control returned may still be hidden, so
// callers that need it on screen test its visibility themselves.
HWND ProgramDriver::SectionControl(const char* caption, UINT id, bool open) const {
    const UINT kExpander = 10077, kHeader = 10027;
    // The section's expander sits beside its header; its panel holds the
    // controls (the other section has controls of the same ids).
    struct SSections {
        std::vector<HWND> headers;
        // Goes on to the end, unlike FindById, because every header has the same id and the
        // caption must decide between them.
        static BOOL CALLBACK Collect(HWND window, LPARAM param) {
            if (GetDlgCtrlID(window) == kHeader)
                reinterpret_cast<SSections*>(param)->headers.push_back(window);
            return TRUE;
        }
    } sections;
    EnumChildWindows(mFrame, SSections::Collect, reinterpret_cast<LPARAM>(&sections));
    HWND section = nullptr;
    for (HWND header : sections.headers)
        if (Text(header).find(caption) == 0)
            section = GetParent(header);
    if (!section)
        return nullptr;
    FindId search{id, nullptr};
    EnumChildWindows(section, FindById, reinterpret_cast<LPARAM>(&search));
    HWND control = search.found;
    // A click opens a closed section and closes an open one.
    for (int click = 0; open && control && click < 2 && !IsWindowVisible(control); ++click) {
        // As a click toggles the section, the first may close it; the second then opens it again.
        // The loop stops as soon as the control is visible.
        DWORD_PTR result = 0;
        SendMessageTimeoutA(GetDlgItem(section, kExpander), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
        // Gives the program time to lay out the section before the loop tests visibility again.
        Settle(500);
    }
    return control;
}

HWND ProgramDriver::SectionField(const char* caption, bool open) const {
    const UINT kPathField = 11010;
    return SectionControl(caption, kPathField, open);
}

// Opens the section when needed, and returns null rather than a control that is still hidden.
HWND ProgramDriver::OutputFolderControl(UINT id) const {
    HWND control = SectionControl("Output Directory:", id, true);
    return control && IsWindowVisible(control) ? control : nullptr;
}

// Fails if the field is missing or cannot be shown. True means that the text and the key were
// sent, not that the program accepted the folder.
bool ProgramDriver::ChooseOutputFolder(const std::string& folder) const {
    HWND field = SectionField("Output Directory:", true);
    if (!field)
        return false;
    if (!IsWindowVisible(field))
        return false;
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    // Enter commits the field.
    SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    SendMessageA(field, WM_KEYUP, VK_RETURN, 0xC01C0001);
    Settle(300);
    return true;
}

// Setting the position alone does not notify the slider's owner. The position is set first so that
// the rectangle asked for next is that of the thumb in its new place.
bool ProgramDriver::MoveSlider(HWND slider, int position) const {
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    // A press and release on the thumb, as the end of a drag: the track bar
    // itself then tells its owner that the capture was released.
    RemoteBlock block(mProcess.hProcess, sizeof(RECT));
    RECT thumb = {};
    block.Write(&thumb, sizeof thumb);
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(block.Address()));
    // The block was zeroed beforehand, so a message that filled in nothing leaves an empty
    // rectangle, which is refused here.
    if (!block.Read(&thumb, sizeof thumb) || thumb.right <= thumb.left)
        return false;
    // The middle of the thumb: edges of 40 and 50 across and 2 and 22 down give the point 45, 12.
    LPARAM at = MAKELPARAM((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(slider, WM_LBUTTONUP, 0, at);
    return true;
}

bool ProgramDriver::ChooseFiles(HWND dialog, const std::string& folder,
                                const std::vector<std::string>& names) const {
    // The name field of the common file dialog (its combo box on newer
    // layouts), there once the dialog has made its controls.
    HWND field = nullptr;
    // Looks for up to about ten seconds, trying the plain edit field first and then the edit
    // control inside the combo box.
    for (int waited = 0; !field && waited < 10000; waited += 100) {
        field = GetDlgItem(dialog, 0x480);
        if (!field) {
            HWND combo = GetDlgItem(dialog, 0x47C);
            field = combo ? reinterpret_cast<HWND>(SendMessageA(combo, CBEM_GETEDITCONTROL, 0, 0)) : nullptr;
        }
        if (!field)
            Sleep(100);
    }
    if (!field)
        return false;
    // First into the folder, then the names in quotes, as a user types them.
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    // Sent rather than posted, so the dialog has handled the folder before the field is filled
    // again with the names.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    Sleep(300);
    std::string text;
    // Two names, a.avi and b.avi, become "a.avi" "b.avi" in the field, each in its own quotes with
    // one space between.
    for (const std::string& name : names)
        text += (text.empty() ? "\"" : " \"") + name + "\"";
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Posted, so the caller does not wait for what the program does with the files. The true that
    // follows says only that the choice was submitted.
    Click(dialog, IDOK);
    return true;
}

bool ProgramDriver::DropFiles(HWND target, const std::vector<std::string>& paths, bool wide) const {
    // The shell's drop: a DROPFILES block followed by the names, each ended
    // by a zero and the list by one more, handed over as fixed memory.
    std::vector<char> block(sizeof(DROPFILES));
    for (const std::string& path : paths) {
        if (!wide) {
            block.insert(block.end(), path.c_str(), path.c_str() + path.size() + 1);
            continue;
        }
        // A length of -1 makes the count include the closing zero, so each name already carries
        // its own terminator. The path C:\a.mp4 takes 9 characters, which is 18 bytes here and 9
        // in the narrow form.
        int count = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
        std::vector<WCHAR> name(count > 0 ? count : 1, 0);
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, name.data(), count);
        const char* bytes = reinterpret_cast<const char*>(name.data());
        block.insert(block.end(), bytes, bytes + name.size() * sizeof(WCHAR));
    }
    // The zero that ends the list must be as wide as the characters of the names.
    block.insert(block.end(), wide ? sizeof(WCHAR) : 1, '\0');
    // The header is addressed only now, because every insert above may move the vector's memory.
    DROPFILES* header = reinterpret_cast<DROPFILES*>(block.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = wide ? TRUE : FALSE;
    RECT rect;
    GetClientRect(target, &rect);
    // A client rectangle starts at 0, 0, so half of right and bottom is the middle of the target.
    header->pt.x = rect.right / 2;
    header->pt.y = rect.bottom / 2;
    // The receiver frees the block when it is done; it stays with that process.
    void* remote =
        VirtualAllocEx(mProcess.hProcess, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    if (!remote || !WriteProcessMemory(mProcess.hProcess, remote, block.data(), block.size(), &written))
        return false;
    // True means that the drop was queued; the files are taken in later, when the target handles
    // the message.
    return PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) != FALSE;
}

int ProgramDriver::RowCount(HWND list) const {
    return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

// Asks for column after column until the list refuses an index, which marks the end. The block
// holds the structure first and the text buffer straight after it.
std::vector<std::string> ProgramDriver::Columns(HWND list) const {
    std::vector<std::string> columns;
    RemoteBlock block(mProcess.hProcess, sizeof(LVCOLUMNA) + 512);
    for (int i = 0;; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT;
        // The list writes through this pointer in its own process, so it must be an address within
        // the remote block.
        column.pszText = reinterpret_cast<char*>(block.Address()) + sizeof(LVCOLUMNA);
        column.cchTextMax = 511;
        char empty[512] = {};
        // Cleared in each round, so that a column without text cannot show the text of the one
        // before.
        block.Write(empty, sizeof empty, sizeof(LVCOLUMNA));
        block.Write(&column, sizeof column);
        if (!SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(block.Address())))
            break;
        char text[512] = {};
        block.Read(text, sizeof text - 1, sizeof(LVCOLUMNA));
        columns.push_back(text);
    }
    return columns;
}

// Uses the same layout as Columns, structure first and text behind it. The text area is zeroed
// before the request, so a cell that yields nothing reads back as an empty string.
std::string ProgramDriver::CellText(HWND list, int row, int column) const {
    RemoteBlock block(mProcess.hProcess, sizeof(LVITEMA) + 1024);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<char*>(block.Address()) + sizeof(LVITEMA);
    item.cchTextMax = 1023;
    char text[1024] = {};
    block.Write(text, sizeof text, sizeof(LVITEMA));
    block.Write(&item, sizeof item);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(block.Address()), SMTO_NORMAL, 10000, &result);
    block.Read(text, sizeof text - 1, sizeof(LVITEMA));
    return text;
}

// Returns the cells from top to bottom. A header that is not shown gives an empty result, and if
// two columns have the same header their cells follow one another.
std::vector<std::string> ProgramDriver::ColumnTexts(HWND list, const std::string& header) const {
    std::vector<std::string> texts;
    std::vector<std::string> columns = Columns(list);
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == header)
            for (int row = 0; row < RowCount(list); ++row)
                texts.push_back(CellText(list, row, static_cast<int>(c)));
    return texts;
}

// Replaces the whole selection; an empty list of rows just clears it. Only one row can have the
// focus, so it ends on the last row given.
void ProgramDriver::SelectRows(HWND list, const std::vector<int>& rows) const {
    RemoteBlock block(mProcess.hProcess, sizeof(LVITEMA));
    LVITEMA item = {};
    // The mask names the bits to change, so the other state of the rows is left alone.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    block.Write(&item, sizeof item);
    // Row -1 stands for all the rows at once.
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(block.Address()));
    for (int row : rows) {
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        block.Write(&item, sizeof item);
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(block.Address()));
    }
}

std::string ProgramDriver::StatusText(int pane) const {
    HWND bar = StatusBar();
    RemoteBlock block(mProcess.hProcess, 1024);
    char text[1024] = {};
    block.Write(text, sizeof text);
    SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(block.Address()));
    block.Read(text, sizeof text - 1);
    return text;
}

// The tool bar reports rectangles by position, so the command id is first turned into an index. A
// command without a button gives -1 and an empty rectangle. The result is in the tool bar's client
// coordinates.
RECT ProgramDriver::ToolBarButtonRect(UINT id) const {
    RECT rect = {};
    HWND bar = ToolBar();
    LRESULT index = SendMessageA(bar, TB_COMMANDTOINDEX, id, 0);
    RemoteBlock block(mProcess.hProcess, sizeof(RECT));
    block.Write(&rect, sizeof rect);
    if (index >= 0 && SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(block.Address())))
        block.Read(&rect, sizeof rect);
    return rect;
}

// The message reads its request from the same rectangle it fills: top holds the column and left
// the part wanted. That is why the block must be written before sending.
RECT ProgramDriver::CellRect(HWND list, int row, int column) const {
    RECT rect = {};
    rect.top = column;
    rect.left = LVIR_LABEL;
    RemoteBlock block(mProcess.hProcess, sizeof(RECT));
    block.Write(&rect, sizeof rect);
    if (SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(block.Address())))
        block.Read(&rect, sizeof rect);
    else
        rect = RECT{};
    return rect;
}

// The point is given in the window's client coordinates. No button is pressed, so this serves for
// hovering, as before ShownTip.
void ProgramDriver::MoveMouse(HWND window, POINT point) {
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
}

// Tool tips are top-level windows and exist while hidden, so only visible ones are considered. The
// first with text is returned, or an empty string when there is none.
std::string ProgramDriver::ShownTip() const {
    FindData data{mProcess.dwProcessId, TOOLTIPS_CLASSA, "", {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
    for (HWND tip : data.found) {
        std::string text = Text(tip);
        if (!text.empty())
            return text;
    }
    return std::string();
}

int ProgramDriver::ToolBarButtonCount() const {
    return static_cast<int>(SendMessageA(ToolBar(), TB_BUTTONCOUNT, 0, 0));
}

// Separators become "|" and buttons their command id in decimal, as in "101", "|", "102", so one
// comparison checks both order and grouping.
std::vector<std::string> ProgramDriver::ToolBarCommands() const {
    std::vector<std::string> commands;
    HWND bar = ToolBar();
    RemoteBlock block(mProcess.hProcess, sizeof(TBBUTTON));
    for (int i = 0; i < ToolBarButtonCount(); ++i) {
        TBBUTTON button = {};
        block.Write(&button, sizeof button);
        SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(block.Address()));
        block.Read(&button, sizeof button);
        commands.push_back((button.fsStyle & TBSTYLE_SEP) ? "|" : std::to_string(button.idCommand));
    }
    return commands;
}

// Works in rounds of 100 ms, so 250 is rounded up to three rounds and 0 does nothing. Time spent
// waiting for answers comes on top. Without a frame it only sleeps.
void ProgramDriver::Settle(DWORD ms) const {
    // The idle update of menus, buttons and panes runs once the program's
    // loop has taken a posted message and found its queue empty; a sent
    // message that waits for an answer tells when the program got there.
    DWORD_PTR result = 0;
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (mFrame) {
            PostMessageA(mFrame, WM_NULL, 0, 0);
            SendMessageTimeoutA(mFrame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        }
        Sleep(100);
    }
}

// Both modules are tried even if the first fails, and the result is true only if both succeed.
// Writing the SDK location afterwards does not affect the result.
bool ProgramDriver::RegisterModules() {
    bool registered = true;
    for (const char* module : {"commonfilters.dll", "devicefilters.dll"}) {
        // The path is quoted because the folder's name may contain spaces; /s keeps regsvr32 from
        // showing message boxes.
        std::string command = "regsvr32.exe /s \"" + ProgramFolder() + "\\" + module + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        // Starts as a failure, so a regsvr32 that could not be started counts as one. One still
        // running after the wait reports STILL_ACTIVE, which is not zero either.
        DWORD code = static_cast<DWORD>(-1);
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            WaitForSingleObject(process.hProcess, 60000);
            GetExitCodeProcess(process.hProcess, &code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        registered = registered && code == 0;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Selvane\\ffMpeg\\SDK", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) == ERROR_SUCCESS) {
        std::string folder = ProgramFolder();
        // The size stored for a REG_SZ value includes its closing zero, hence the one added.
        RegSetValueExA(key, "Location", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
        RegCloseKey(key);
    }
    return registered;
}

// Captures the whole screen, not just the program's window. It returns the path of the picture, or
// an empty string when both ways of taking it failed.
std::string ProgramDriver::Screenshot(const std::string& step) {
    std::string folder = QV_SCREENSHOT_DIR;
    std::string path = folder + "/" + step + ".png";
    int status = -1;
    ShellProbe::Run("mkdir -p " + ShellProbe::Quote(folder) + " && import -window root " +
                        ShellProbe::Quote(path) + " 2>&1",
                    &status);
    // The second way, used when import is absent or fails: xwd dumps the screen and convert turns
    // the dump into the picture.
    if (status != 0)
        ShellProbe::Run("xwd -root -silent | convert xwd:- " + ShellProbe::Quote(path) + " 2>&1", &status);
    if (status != 0)
        return std::string();
    printf("screenshot: %s\n", path.c_str());
    return path;
}

// Climbs from the selected item to its root and puts each text in front, so the result reads from
// the root down, such as "Computer", "C:", "media". Without a selection it is empty.
std::vector<std::string> ProgramDriver::TreeSelection(HWND tree) const {
    std::vector<std::string> texts;
    RemoteBlock block(mProcess.hProcess, sizeof(TVITEMA) + MAX_PATH);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)))) {
        TVITEMA data = {};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = static_cast<char*>(block.Address()) + sizeof(TVITEMA);
        data.cchTextMax = MAX_PATH - 1;
        char text[MAX_PATH] = {};
        block.Write(text, sizeof text, sizeof(TVITEMA));
        block.Write(&data, sizeof data);
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(block.Address()));
        block.Read(text, sizeof text - 1, sizeof(TVITEMA));
        texts.insert(texts.begin(), text);
    }
    return texts;
}

// The modifiers are released in the reverse of the order they were pressed: with both, Ctrl down,
// Alt down, key down, key up, Alt up, Ctrl up. The input goes to the window that has the keyboard
// focus, so the program must be in front.
void ProgramDriver::PressKey(WORD key, bool control, bool alt) {
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD code, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(code, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (control)
        add(VK_CONTROL, false);
    if (alt)
        add(VK_MENU, false);
    add(key, false);
    add(key, true);
    if (alt)
        add(VK_MENU, true);
    if (control)
        add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The rectangle is in the status bar's client coordinates, and stays all zero when the pane does
// not exist.
RECT ProgramDriver::StatusPaneRect(int pane) const {
    RECT rect = {};
    RemoteBlock block(mProcess.hProcess, sizeof(RECT));
    block.Write(&rect, sizeof rect);
    if (SendMessageA(StatusBar(), SB_GETRECT, static_cast<WPARAM>(pane),
                     reinterpret_cast<LPARAM>(block.Address())))
        block.Read(&rect, sizeof rect);
    return rect;
}

// Works on the common file dialogs, which answer CDM_GETFOLDERPATH. The zeroed block makes a
// missing answer read back as an empty string.
std::string ProgramDriver::FileDialogFolder(HWND dialog) const {
    char text[MAX_PATH] = {};
    RemoteBlock block(mProcess.hProcess, sizeof text);
    block.Write(text, sizeof text);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(block.Address()),
                        SMTO_NORMAL, 10000, &result);
    block.Read(text, sizeof text - 1);
    return text;
}

// The condition is tested before the first sleep and at least once, even with a timeout of 0; 1000
// allows up to six tests. Time spent inside the condition is not counted.
bool ProgramDriver::WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 200) {
        if (condition())
            return true;
        Sleep(200);
    }
    return false;
}
// Leaves mFrame unset, so WaitForFrame must succeed before calls that need the frame. Start's own
// result is ignored, because without waiting it reports false even when the process was created.
bool ProgramDriver::Launch() {
    // Start returns at once when given no time to wait for the window.
    Start(0, 0);
    return IsRunning();
}

// Gives up early once the process has ended. Unlike Start it does not settle, so menus and buttons
// may not have had their idle update yet.
bool ProgramDriver::WaitForFrame(DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs && IsRunning(); waited += 100) {
        if ((mFrame = FindFrame()) != nullptr)
            return true;
        Sleep(100);
    }
    return false;
}

namespace {

// The path below HKEY_USERS of a section of the program's own key, or "".
// This test program's HKEY_CURRENT_USER is a key of its own: the user's real
// one is found under HKEY_USERS by the user's SID.
std::string ProgramRegistryPath(const char* section) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::string();
    // The user's SID is stored in this same buffer, behind the structure that points to it, so the
    // buffer must stay until the SID has been turned into text.
    BYTE buffer[256];
    DWORD length = 0;
    char* sid = nullptr;
    bool known = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length) &&
                 ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid);
    CloseHandle(token);
    if (!known)
        return std::string();
    std::string path = std::string(sid) + "\\Software\\Selvane\\" +
                       UApplicationUtils::GetRegistryName(kApplicationId) + "\\" + section;
    // ConvertSidToStringSidA allocates the text, and LocalFree is its matching release; the path
    // holds its own copy by now.
    LocalFree(sid);
    return path;
}

} // namespace

// Returns names with their numbers for the values of type REG_DWORD and leaves out other types. A
// section that does not exist gives an empty result.
std::vector<std::pair<std::string, DWORD>> ProgramDriver::ProgramRegistryValues(const char* section) {
    std::vector<std::pair<std::string, DWORD>> values;
    const std::string path = ProgramRegistryPath(section);
    if (path.empty())
        return values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_USERS, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[1024];
        // The two sizes go in as capacities and come back as lengths, so they must be set afresh
        // for each value.
        DWORD nameLength = sizeof name, type = 0, value = 0, size = sizeof value;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                          &size) != ERROR_SUCCESS)
            break;
        if (type == REG_DWORD)
            values.push_back({name, value});
    }
    RegCloseKey(key);
    return values;
}

// A value or section that is already absent counts as success, since the caller wants it gone.
// False means that the user's key could not be worked out or that the registry refused.
bool ProgramDriver::DeleteProgramRegistryValue(const char* section, const char* name) {
    const std::string path = ProgramRegistryPath(section);
    if (path.empty())
        return false;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(HKEY_USERS, path.c_str(), 0, KEY_SET_VALUE, &key);
    if (result == ERROR_SUCCESS) {
        result = RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}
