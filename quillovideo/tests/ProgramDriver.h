#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Drives the program from outside as a user would: it starts the program,
// finds its windows, sends them the messages of menus, buttons and drops, and
// reads back what they show. Windows of the program live in another process,
// so texts that need a buffer go through memory of that process.
class ProgramDriver {
public:
    ProgramDriver();
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // Starts bin/quillovideo.exe beside this test program and waits for its
    // main window, then lets it settle for that long.
    bool Start(DWORD timeoutMs = 60000, DWORD settleMs = 500);
    // Closes the main window and waits for the process to end; false when it did not end.
    bool Close(DWORD timeoutMs = 60000);
    // Ends a program that did not close.
    void Kill();
    bool IsRunning() const;
    DWORD GetExitCode() const;

    HWND Frame() const { return mFrame; }
    HWND Child(UINT id) const;
    HWND List() const;
    HWND StatusBar() const;
    HWND ToolBar() const;

    // Posts a menu or tool-bar command to the frame, as a click does.
    void Command(UINT id) const;
    // Sends it and returns when it has been carried out (or a dialog it opened has closed).
    void SendCommand(UINT id) const;
    // Menus live in the program's process: their texts are read from a menu
    // loaded from the same resources.
    static std::string MenuItemText(HMENU menu, UINT id);
    static std::vector<std::string> MenuBarTexts(HMENU menu);
    // Whether the tool bar shows the command's button enabled (the frame's
    // idle update follows the same handlers as the menu's).
    bool IsButtonEnabled(UINT id) const;

    // A visible top-level window of the program with this class ("#32770"
    // for dialogs) whose title contains the text, waited for.
    HWND WaitForWindow(const char* className, const char* title, DWORD timeoutMs = 30000) const;
    // Every visible dialog of the program.
    std::vector<HWND> Dialogs() const;
    static std::string Text(HWND window);
    // The texts of the static controls of a dialog, joined by new lines.
    static std::string DialogTexts(HWND dialog);
    static void Click(HWND dialog, int buttonId);
    // A press and release of the left mouse button at a point of the window's
    // client area, through the display's input, as a user's click.
    static void ClickAt(HWND window, int x, int y);
    // Whether the first window lies above the second on the screen.
    static bool IsAbove(HWND upper, HWND lower);

    // A window of the frame's tree by its control id (the first one found).
    HWND Descendant(UINT id) const;
    // A control of the "Output Directory:" section, the section opened to show it.
    HWND OutputFolderControl(UINT id) const;
    // Opens the "Output Directory:" section and types the folder into its field.
    bool ChooseOutputFolder(const std::string& folder) const;
    // The path field of the settings section with that caption ("Convert
    // File:", "Output Directory:"), its section opened first when asked.
    HWND SectionField(const char* caption, bool open) const;
    // A control of that id in the section, its section opened first when asked.
    HWND SectionControl(const char* caption, UINT id, bool open) const;
    // Moves a track bar of a dialog and tells its owner, as a drag that ends there does.
    bool MoveSlider(HWND slider, int position) const;

    // Fills the file prompter's name field and presses its OK button.
    bool ChooseFiles(HWND dialog, const std::string& folder, const std::vector<std::string>& names) const;
    // Drops files on a window of the program, as the shell does; wide names
    // (given here in UTF-8) as the shell drops names of any language.
    bool DropFiles(HWND target, const std::vector<std::string>& paths, bool wide = false) const;

    // Rows and columns of a list view of the program.
    int RowCount(HWND list) const;
    std::vector<std::string> Columns(HWND list) const;
    std::string CellText(HWND list, int row, int column) const;
    // The row texts of a column, by its header text.
    std::vector<std::string> ColumnTexts(HWND list, const std::string& header) const;
    void SelectRows(HWND list, const std::vector<int>& rows) const;
    std::string StatusText(int pane) const;
    // Where a tool bar button or a list cell lies, in its window's client area.
    RECT ToolBarButtonRect(UINT id) const;
    RECT CellRect(HWND list, int row, int column) const;
    // Puts the mouse pointer on a point of a window, as a user moves it there.
    static void MoveMouse(HWND window, POINT point);
    // The text of the tool tip the program shows now; empty when none shows.
    std::string ShownTip() const;
    std::vector<std::string> ToolBarCommands() const;
    int ToolBarButtonCount() const;

    // Lets the program's message loop run its idle updates.
    void Settle(DWORD ms = 300) const;

    // Registers the system's filter modules of the program folder and names
    // the bridge's folder, as the README's commands do; true when both modules registered.
    static bool RegisterModules();
    // Writes a picture of the whole screen, named after the step.
    static std::string Screenshot(const std::string& step);
    static std::string ProgramPath();
    static std::string ProgramFolder();

    // The texts of a tree view's selected item and its ancestors, from the
    // root down; empty when nothing is selected.
    std::vector<std::string> TreeSelection(HWND tree) const;
    // A press and release of a key through the display's input, with Ctrl
    // or Alt held when asked, as a user types it into the active window.
    static void PressKey(WORD key, bool control = false, bool alt = false);
    // Where a status bar pane lies, in the bar's client area.
    RECT StatusPaneRect(int pane) const;
    // The folder a file dialog of the program shows.
    std::string FileDialogFolder(HWND dialog) const;
    // Whether the condition came true within that time, asked every 200 ms.
    static bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs);
    // Starts the program without waiting for its window; WaitForFrame waits.
    bool Launch();
    bool WaitForFrame(DWORD timeoutMs = 60000);
    // The DWORD values of a section of the program's own registry key (in
    // the user's real key, not this test program's), by value name.
    static std::vector<std::pair<std::string, DWORD>> ProgramRegistryValues(const char* section);
    // Takes a value out of that section of the program's own key; true when
    // it is not there afterwards.
    static bool DeleteProgramRegistryValue(const char* section, const char* name);

private:
    // A block of memory in the program's process.
    class RemoteBlock {
    public:
        RemoteBlock(HANDLE process, size_t size);
        ~RemoteBlock();
        void* Address() const { return mAddress; }
        bool Write(const void* data, size_t size, size_t offset = 0) const;
        bool Read(void* data, size_t size, size_t offset = 0) const;

    private:
        HANDLE mProcess;
        void* mAddress;
    };

    HWND FindFrame() const;

    PROCESS_INFORMATION mProcess;
    HWND mFrame;
};
