#pragma once

#include "platform/gtest/TestTempFolder.h"

#include <windows.h>

#include <string>

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// The Unix file-size limit of this process, so that a write runs out of room
// part-way through a file, as on a full disk.
void LimitFileSize(unsigned long bytes);
void RestoreFileSize();
