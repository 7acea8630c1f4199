#pragma once

// The operating system's major version: 5 for "5.1"; 0 when unknown.
class USystemUtils {
public:
    static int GetKernelVersion();
};
