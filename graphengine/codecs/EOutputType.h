#pragma once

#include <windows.h>

// The output stages of an administrator; input chains and bridges report
// their pins per stage.
enum EOutputType : LONG { kOutputNil = 0, kOutputRender = 1, kOutputProcessing = 2, kOutputStreaming = 3 };
