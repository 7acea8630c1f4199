// Prints what the XML reader makes of each file of a list, for a judge that
// reads the same files with a standard XML parser (XmlFuzz.py):
//
//   mfcutils_persist_xml_dump list-file out-file
//
// The list holds one Windows path a line. The output starts with "ACP n",
// the ANSI code page texts are read in; then, for each file, "FILE path",
// its state ("STATE refused", "STATE damaged" or "STATE whole") and, unless
// refused, each element in document order as "E depth name text", the name
// and text in hexadecimal. Written to a file: Wine may hold a pipe open.
#include "mfcutils/persist/CXmlElement.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Hex(const CString& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < text.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex.empty() ? "-" : hex;
}

// The C library's files take Unix paths: the output goes through Win32.
class COutput {
public:
    void Print(const char* format, ...) {
        char line[1024];
        va_list arguments;
        va_start(arguments, format);
        int n = std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        if (n > 0)
            mText.append(line, n < static_cast<int>(sizeof line) ? n : static_cast<int>(sizeof line) - 1);
    }
    void Append(const std::string& text) { mText += text; }
    bool Write(const char* path) const {
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        bool ok = WriteFile(file, mText.data(), static_cast<DWORD>(mText.size()), &written, nullptr) &&
                  written == mText.size();
        return CloseHandle(file) && ok;
    }

private:
    std::string mText;
};

bool ReadWhole(const char* path, std::string& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[65536];
    DWORD read = 0;
    bytes.clear();
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return true;
}

void Dump(COutput& out, const CXmlElement* root) {
    std::vector<std::pair<const CXmlElement*, int>> pending{{root, 0}};
    while (!pending.empty()) {
        auto [element, depth] = pending.back();
        pending.pop_back();
        out.Append("E " + std::to_string(depth) + " " + Hex(element->GetName()) + " " +
                   Hex(element->GetText()) + "\n");
        for (int i = element->GetChildCount() - 1; i >= 0; --i)
            pending.push_back({element->GetChild(i), depth + 1});
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::string list;
    if (!ReadWhole(argv[1], list))
        return 3;
    COutput out;
    out.Print("ACP %u\n", GetACP());
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos)
            end = list.size();
        std::string path = list.substr(at, end - at);
        at = end + 1;
        if (!path.empty() && path.back() == '\r')
            path.pop_back();
        if (path.empty())
            continue;
        std::string bytes;
        out.Append("FILE " + path + "\n");
        CXmlDocument document;
        // The reader's own way: the whole file, ended by a zero, parsed to its length.
        bool read = ReadWhole(path.c_str(), bytes) && !bytes.empty();
        const char* text = bytes.c_str();
        if (!read || !document.Parse(text, text + bytes.size())) {
            out.Append("STATE refused\n");
            continue;
        }
        out.Append(document.HasDamage() ? "STATE damaged\n" : "STATE whole\n");
        Dump(out, &document);
    }
    return out.Write(argv[2]) ? 0 : 4;
}
