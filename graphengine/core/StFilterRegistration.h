#pragma once

class CPath;

// Registers the system's own filter modules of the program folder, each by
// its full path through its own registration entry point: no command line,
// no shell, and no other module of the folder is touched. COM must be
// initialised on the calling thread.
class StFilterRegistration {
public:
    StFilterRegistration();
    StFilterRegistration(const StFilterRegistration& other) = default;
    StFilterRegistration& operator=(const StFilterRegistration& other) = default;
    virtual ~StFilterRegistration();

    // Walks a folder listing and registers every file that is one of our own
    // filter modules; anything else is left alone.
    void Execute(CPath* path);
    int GetRegisteredCount() const { return mRegistered; }

    // True when the file name is one of the system's own filter modules.
    static bool IsOwnModule(const char* path);
    // Loads the module at the full path and calls its DllRegisterServer;
    // false for a relative path or when the module cannot be loaded or refuses.
    static bool Register(const char* path);

    static const char* const kOwnModules[];
    static const int kOwnModuleCount;

private:
    int mRegistered;
};
