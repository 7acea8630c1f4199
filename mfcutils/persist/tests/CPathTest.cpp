/*
 * Checks how folders on disk and lists of dropped names become trees of CPath entries. The fixture
 * lays out a small tree in a temporary folder, CDirectoryPath or CDropFileList reads it, and
 * Listing flattens the entries through Collect into sorted relative paths that one comparison can
 * check. The drop tests pack names behind a DROPFILES header in global memory, narrow or wide, and
 * build the list from that handle. Filling adds to what an object already holds, so a second
 * Populate doubles the count.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CDropFileList.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every path below an entry, relative to base, folders with their backslash.
void Collect(const CPath* entry, const std::string& base, std::vector<std::string>& out) {
    out.push_back(std::string(entry->GetFilePath()).substr(base.size()));
    if (!entry->IsDir())
        return;
    // The cast is unchecked and rests on IsDir() being true for CDirectoryPath entries alone.
    const CDirectoryPath* folder = static_cast<const CDirectoryPath*>(entry);
    for (int i = 0; i < folder->GetPathCount(); ++i)
        Collect(folder->GetPath(i), base, out);
}

// The folder itself is left out; the list starts with its children.
std::vector<std::string> Listing(const CDirectoryPath& folder, const std::string& base) {
    std::vector<std::string> out;
    for (int i = 0; i < folder.GetPathCount(); ++i)
        Collect(folder.GetPath(i), base, out);
    std::sort(out.begin(), out.end());
    return out;
}

class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parents come before children, since CreateDirectoryA makes one level at a time.
        // folder.xml is a folder that looks like a file of the extension xml, which the extension
        // test needs.
        for (const char* folder : {"sub", "sub\\deep", "folder.xml"})
            CreateDirectoryA(mFolder.Path(folder).c_str(), nullptr);
        for (const char* file : {"a.txt", "b.xml", "sub\\c.txt", "sub\\deep\\d.xml", "folder.xml\\e.txt"})
            WriteBytes(mFolder.Path(file), "x");
    }
    // The closing backslash keeps the relative paths from starting with one.
    std::string Base() const { return mFolder.Path() + "\\"; }

    TestTempFolder mFolder;
};

TEST_F(PathTest, AFolderListsEverythingBelowIt) {
    CDirectoryPath folder(Base().c_str());
    EXPECT_TRUE(folder.IsDir());
    folder.Populate();
    std::vector<std::string> expected = {"a.txt", "b.xml",      "folder.xml\\", "folder.xml\\e.txt",
                                         "sub\\", "sub\\c.txt", "sub\\deep\\",  "sub\\deep\\d.xml"};
    EXPECT_EQ(expected, Listing(folder, Base()));
}

// A Unix path of a Windows one, for the shell.
std::string UnixPath(const std::string& windowsPath) {
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    // Wine returns a block of the process heap that the caller has to free, or null, which becomes
    // an empty text here.
    char* path = wine_get_unix_file_name(wide);
    std::string result = path ? path : "";
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

TEST_F(PathTest, LinksToFoldersAreNotFollowedAndTheDepthIsBounded) {
    // A link back up the tree would list it again and again.
    std::string link = "'" + UnixPath(mFolder.Path("sub\\up")) + "'";
    ASSERT_EQ(0, system(("ln -s '" + UnixPath(mFolder.Path()) + "' " + link).c_str()));
    std::string nested = Base() + "n";
    // Makes a chain n\n\n... that is four folders longer than the depth limit.
    for (int i = 0; i < CDirectoryPath::kMaxDepth + 4; ++i, nested += "\\n")
        CreateDirectoryA(nested.c_str(), nullptr);
    WriteBytes(nested + "\\far.txt", "x");

    CDirectoryPath folder(Base().c_str());
    folder.Populate();
    std::vector<std::string> listed = Listing(folder, Base());
    std::vector<std::string> expected = {"a.txt", "b.xml",      "folder.xml\\", "folder.xml\\e.txt",
                                         "sub\\", "sub\\c.txt", "sub\\deep\\",  "sub\\deep\\d.xml"};
    std::string deepest;
    // Each path of the chain is a prefix of the next deeper one, so the greatest text is also the
    // longest.
    for (const std::string& path : listed)
        if (path[0] == 'n')
            deepest = std::max(deepest, path);
    // The chain has been measured apart, and the rest must equal the plain tree.
    listed.erase(
        std::remove_if(listed.begin(), listed.end(), [](const std::string& p) { return p[0] == 'n'; }),
        listed.end());
    EXPECT_EQ(expected, listed);
    // kMaxDepth levels of folders below the top one, "n\\" each.
    EXPECT_EQ(static_cast<size_t>(2 * CDirectoryPath::kMaxDepth), deepest.size());
    // The temporary folder's removal would not remove the link.
    system(("rm " + link).c_str());
}

TEST_F(PathTest, AnExtensionListsItsFilesAndTheFoldersNamedLikeThemWhole) {
    CDirectoryPath folder(Base().c_str());
    // The extension is given without its dot. folder.xml matches by name and brings e.txt along,
    // while sub does not match, so sub\deep\d.xml is not found.
    folder.Populate("xml");
    std::vector<std::string> expected = {"b.xml", "folder.xml\\", "folder.xml\\e.txt"};
    EXPECT_EQ(expected, Listing(folder, Base()));
    folder.Populate("xml"); // appends
    // Two entries per call, b.xml and folder.xml; e.txt counts inside its folder.
    EXPECT_EQ(4, folder.GetPathCount());

    // A folder that does not exist lists nothing, with or without an extension.
    CDirectoryPath missing((Base() + "none\\").c_str());
    missing.Populate();
    missing.Populate("xml");
    EXPECT_EQ(0, missing.GetPathCount());
}

TEST_F(PathTest, LetLooseHandsAnEntryToTheCallerAndCopiesStartEmpty) {
    CDirectoryPath folder(Base().c_str());
    folder.Populate("txt");
    ASSERT_EQ(1, folder.GetPathCount());
    CPath* entry = folder.GetPath(0);
    // LetLoose takes the entry off the list without destroying it. From here on the caller owns
    // it, hence the delete below.
    folder.LetLoose(entry);
    EXPECT_EQ(0, folder.GetPathCount());
    EXPECT_STREQ((Base() + "a.txt").c_str(), entry->GetFilePath());
    EXPECT_FALSE(entry->IsDir());
    delete entry;

    // Filled again first, so that the empty copy shows that entries are not copied, only the path.
    folder.Populate();
    CDirectoryPath copy(folder);
    EXPECT_STREQ(folder.GetFilePath(), copy.GetFilePath());
    EXPECT_EQ(0, copy.GetPathCount());
    EXPECT_TRUE(CPath::IsDir(mFolder.Path("sub").c_str()));
    EXPECT_FALSE(CPath::IsDir(mFolder.Path("a.txt").c_str()));
    EXPECT_FALSE(CPath::IsDir(mFolder.Path("none").c_str()));
}

// A drop handle as the shell hands it to a window: ANSI names, each ending
// in a zero, the list in two.
HDROP MakeDrop(const std::vector<std::string>& names) {
    // The extra byte is the zero that ends the list. For the names "a" and "bc" the text takes 2 +
    // 3 + 1 = 6 bytes behind the header; GMEM_ZEROINIT has already set the last one. The caller
    // frees the handle.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& name : names)
        size += name.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset from the start of the block to the first name.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* at = reinterpret_cast<char*>(drop + 1);
    for (const std::string& name : names) {
        std::memcpy(at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Text of the test in UTF-8, as wide text with its closing zero.
std::vector<WCHAR> Wide(const std::string& utf8) {
    // With -1 as the length the count includes the closing zero. A failed conversion gives 0, and
    // the vector then holds a single zero.
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> wide(size > 0 ? size : 1, 0);
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), size);
    return wide;
}

// The same with wide names, as the shell drops names of any language.
HDROP MakeWideDrop(const std::vector<std::string>& utf8Names) {
    std::vector<WCHAR> names;
    for (const std::string& name : utf8Names) {
        std::vector<WCHAR> wide = Wide(name);
        names.insert(names.end(), wide.begin(), wide.end());
    }
    // Each name brought its own zero; this one ends the list.
    names.push_back(0);
    HGLOBAL memory =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size() * sizeof(WCHAR));
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(drop + 1, names.data(), names.size() * sizeof(WCHAR));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(PathTest, DroppedNamesOutsideTheCodePageArriveAsShortNamesOfTheSameFiles) {
    struct {
        const char* name; // UTF-8
        bool fits;        // in every ANSI code page
    } const cases[] = {{"plain.avi", true},
                       {"\xE6\x98\xA0\xE7\x94\xBB.avi", false},
                       {"clip \xF0\x9F\x8E\xAC.mp4", false},
                       {"\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80", false}};
    std::vector<std::string> dropped;
    for (const auto& c : cases) {
        std::string path = mFolder.Path(c.name);
        std::vector<WCHAR> wide = Wide(path);
        // A name without a dot is made as a folder, the others as files.
        if (std::string(c.name).find('.') == std::string::npos) {
            ASSERT_TRUE(CreateDirectoryW(wide.data(), nullptr)) << c.name;
            // Written under a plain name first and then moved with wide names, because the
            // folder's own name may not fit the code page.
            WriteBytes(mFolder.Path("inside.txt"), "inner");
            ASSERT_TRUE(
                MoveFileW(Wide(mFolder.Path("inside.txt")).data(), Wide(path + "\\inside.txt").data()));
        } else {
            HANDLE file = CreateFileW(wide.data(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file) << c.name;
            DWORD written = 0;
            // Each file holds its own name, so its content later tells which file a path really
            // opened.
            WriteFile(file, c.name, lstrlenA(c.name), &written, nullptr);
            CloseHandle(file);
        }
        dropped.push_back(path);
    }
    HDROP drop = MakeWideDrop(dropped);
    CDropFileList list(drop);
    // Freed before the list is looked at: the entries must not depend on the drop's memory.
    GlobalFree(drop);
    ASSERT_EQ(static_cast<int>(std::size(cases)), list.GetPathCount());
    for (int i = 0; i < list.GetPathCount(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string path(list.GetPath(i)->GetFilePath());
        // A question mark is what a lossy conversion to ANSI puts in, and no Windows file name can
        // contain one.
        EXPECT_EQ(std::string::npos, path.find('?')) << path;
        // Short names are made up by the system, so an exact path is expected only where the name
        // fits.
        if (cases[i].fits) {
            EXPECT_EQ(dropped[i], path);
        }
        if (list.GetPath(i)->IsDir()) {
            const CDirectoryPath* folder = static_cast<const CDirectoryPath*>(list.GetPath(i));
            ASSERT_EQ(1, folder->GetPathCount());
            EXPECT_EQ("inner", ReadBytes(std::string(folder->GetPath(0)->GetFilePath())));
        } else {
            EXPECT_EQ(cases[i].name, ReadBytes(path)) << "the same file, opened by its ANSI name";
        }
    }
}

TEST_F(PathTest, DroppedFoldersAreListedWholeAndFilesKeptWithTheirFullNames) {
    // 3 + 300 + 4 = 307 characters, beyond MAX_PATH (260). No such file exists, yet the entry must
    // stay.
    std::string longName = "C:\\" + std::string(300, 'n') + ".avi";
    HDROP drop = MakeDrop({mFolder.Path("a.txt"), mFolder.Path("sub"), longName});
    CDropFileList list(drop);
    ASSERT_EQ(3, list.GetPathCount());
    EXPECT_FALSE(list.GetPath(0)->IsDir());
    EXPECT_STREQ(mFolder.Path("a.txt").c_str(), list.GetPath(0)->GetFilePath());
    ASSERT_TRUE(list.GetPath(1)->IsDir());
    const CDirectoryPath* sub = static_cast<const CDirectoryPath*>(list.GetPath(1));
    // The folder was dropped without a closing backslash and gets one.
    EXPECT_STREQ((mFolder.Path("sub") + "\\").c_str(), sub->GetFilePath());
    std::vector<std::string> expected = {"c.txt", "deep\\", "deep\\d.xml"};
    EXPECT_EQ(expected, Listing(*sub, Base() + "sub\\"));
    EXPECT_STREQ(longName.c_str(), list.GetPath(2)->GetFilePath()); // not cut short

    list.Populate(drop); // appends
    EXPECT_EQ(6, list.GetPathCount());
    CDropFileList copy(list);
    EXPECT_EQ(0, copy.GetPathCount());
    GlobalFree(drop);
}

} // namespace
