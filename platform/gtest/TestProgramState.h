#pragma once

#include <windows.h>

#include <string>

// What one test program persists, kept apart from every other program of the
// shared Wine prefix, so that no test depends on which programs ran before or
// run beside it. While it lives, HKEY_CURRENT_USER of the process is a key of
// its own (empty at the start), the shell's application-data, local
// application-data and documents folders and the temp folder are folders of
// its own, and everything goes again at the end. A program started by one of
// the tests finds the state's name in its environment and shares its parent's
// state instead of making a new one.
//
// Machine-wide places stay shared: HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT,
// the common application-data folder and the program folder.
class TestProgramState {
public:
    TestProgramState();
    ~TestProgramState();
    TestProgramState(const TestProgramState&) = delete;
    TestProgramState& operator=(const TestProgramState&) = delete;

    // False when the state could not be made: the program then shares the prefix's.
    bool IsReady() const { return mState != nullptr; }

    // Below the user's real HKEY_CURRENT_USER and the prefix's temp folder.
    static const char* const kRegistryRoot;
    static const char* const kFolderName;
    static const char* const kEnvironmentName;

private:
    void Make();
    bool Adopt(const std::string& name);
    static void RemoveAbandoned(HKEY root, const std::string& folders);

    std::string mName;   // <program>-<process id> of the program that made it
    std::string mFolder; // its temp, application-data and documents folders
    HKEY mRoot;          // the real kRegistryRoot, kept open to remove the state at the end
    HKEY mState;         // the state's own key, the process's HKEY_CURRENT_USER
    bool mOwner;
};
