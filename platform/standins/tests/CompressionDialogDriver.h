#pragma once

// Drives the compression dialog from a timer of the test's thread while the
// dialog's loop runs.
#include "platform/standins/ImageCompression.h"

#include <functional>
#include <vector>

namespace CompressionDialogDriver {

typedef std::function<void(HWND)> TStep;

// Runs the steps one by one, each on the window of the dialog's title that
// takes input (the dialog is disabled while its message box shows), during
// the call; how many ran.
size_t Run(std::vector<TStep> steps, const std::function<void()>& call);
OSErr Run(ComponentInstance component, std::vector<TStep> steps);
void Press(HWND window, int id);

} // namespace CompressionDialogDriver
