/*
 * Swaps in a system cursor on construction and puts the old one back on destruction.
 */
#include "mfcutils/panels/StCursors.h"

StSelectCursor::StSelectCursor() : mSaved(::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL))) {}

StSelectCursor::~StSelectCursor() { ::SetCursor(mSaved); }

StWaitCursor::StWaitCursor() : mSaved(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}

StWaitCursor::~StWaitCursor() { ::SetCursor(mSaved); }
