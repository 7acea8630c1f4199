// Drives a sequence of modal dialogs and message boxes of the test thread:
// each step waits until a dialog with its title shows and takes input (a
// dialog that opened another modal one is disabled), then runs once.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CTestDialogScript {
public:
    typedef std::function<void(HWND)> TAction;

    CTestDialogScript();
    ~CTestDialogScript();
    CTestDialogScript(const CTestDialogScript&) = delete;
    CTestDialogScript& operator=(const CTestDialogScript&) = delete;

    CTestDialogScript& Then(const std::string& title, TAction action);
    // Two steps on a file dialog: the first posts the drop to the target, the
    // second (on the next tick, once the dialog has run the drop) notes in
    // delivered that it left the queue and opens the names.
    CTestDialogScript& ThenDropAndOpen(const std::string& title, HWND target, HDROP drop, const char* names,
                                       bool& delivered);
    // How far the script got.
    size_t Done() const { return mNext; }
    size_t Count() const { return mSteps.size(); }

    // The caption of the program's message boxes.
    static std::string MessageBoxTitle();
    static std::string StaticTexts(HWND dialog);
    static std::string Text(HWND dialog, int id);
    static void Press(HWND dialog, int id);
    // Types the names into the file dialog's name box and presses Open.
    static void OpenFileNamed(HWND dialog, const char* names);
    // A control anywhere below the dialog, inside its panels too.
    static HWND Descendant(HWND dialog, int id);
    static void SelectRow(HWND list, int row);
    static std::string Cell(HWND list, int row, int column);
    static int RowCount(HWND list);
    static std::vector<std::string> Headers(HWND list, std::vector<int>* widths = nullptr);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    struct SStep {
        std::string title;
        TAction action;
    };
    std::vector<SStep> mSteps;
    size_t mNext;
    UINT_PTR mTimer;
    static CTestDialogScript* sCurrent;
};
