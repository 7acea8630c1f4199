/*
 * Checks the basic classes below the windows: run-time class information, geometry, collections,
 * times, files and thread locks. Most tests need only their own objects. Those for CFile and
 * CFileFind work in the temporary directory and delete what they create. The lock test starts two
 * threads on a shared structure and holds them at an event until it has checked the locks'
 * timeouts.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/mfc/afx.h"
#include "platform/mfc/afxmt.h"

namespace {

// Has run-time type information but no factory, unlike CCircle below, so creating it by its class
// must give null.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

CString TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return CString(dir) + name;
}

} // namespace

TEST(CObject, RunTimeClassesKnowTheirBasesAndFactories) {
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_STREQ("CCircle", circle.GetRuntimeClass()->m_lpszClassName);

    CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(nullptr, made);
    // The value 7 shows that the factory ran the constructor. The object comes from the heap and
    // belongs to the caller.
    EXPECT_EQ(7, static_cast<CCircle*>(made)->radius);
    delete made;
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());
}

TEST(CRect, GeometryFollowsWin32) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
    r.OffsetRect(CPoint(-10, -20));
    EXPECT_EQ(CRect(0, 0, 100, 50), r);
    // Moves every side inwards, so the width shrinks by 20 and the height by 10.
    r.DeflateRect(10, 5);
    EXPECT_EQ(CRect(10, 5, 90, 45), r);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 5)));
    // The right and bottom edges lie outside the rectangle, the left and top edges inside.
    EXPECT_FALSE(r.PtInRect(CPoint(90, 45)));
    EXPECT_EQ(CRect(50, 5, 90, 20), r & CRect(50, 0, 200, 20));
    CRect reversed(5, 5, 1, 1);
    reversed.NormalizeRect();
    EXPECT_EQ(CRect(1, 1, 5, 5), reversed);
    // Packed mouse coordinates are signed.
    CPoint p(static_cast<DWORD>(MAKELONG(-3, 4)));
    EXPECT_EQ(CPoint(-3, 4), p);
    // The difference of two points is a size: 0 - (-3) = 3 and 0 - 4 = -4.
    EXPECT_EQ(CSize(3, -4), CPoint(0, 0) - p);
}

TEST(CArray, InsertRemoveAndGrowKeepTheOrder) {
    CArray<int, int> a;
    for (int i = 0; i < 5; ++i)
        a.Add(i);
    // Puts in two nines and gives 0 1 9 9 2 3 4. Removing the first leaves 1 9 9 2 3 4, and the
    // count of 99 is then clipped to the two elements from index 4 on.
    a.InsertAt(2, 9, 2);
    a.RemoveAt(0);
    a.RemoveAt(4, 99);
    const int expected[] = {1, 9, 9, 2};
    ASSERT_EQ(4, a.GetSize());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], a[i]);
    // Growing from 4 to 7 elements fills the gap at 4 and 5 with zeros.
    a.SetAtGrow(6, 5);
    EXPECT_EQ(7, a.GetSize());
    EXPECT_EQ(0, a[5]);
    // Positions outside the array are ignored, so the size stays 7.
    a.RemoveAt(-1);
    a.RemoveAt(7);
    EXPECT_EQ(7, a.GetSize());

    CStringArray texts;
    texts.Add("first");
    for (int i = 0; i < 40; ++i)
        texts.Add(texts[0]); // the element added lives in the array that grows
    EXPECT_EQ(41, texts.GetSize());
    EXPECT_STREQ("first", texts[40]);
    CStringArray copy;
    copy.Copy(texts);
    copy.InsertAt(0, "zero");
    EXPECT_STREQ("zero", copy[0]);
    EXPECT_STREQ("first", texts[0]);
}

TEST(CMap, StringKeysMatchByValue) {
    CMapStringToPtr map;
    int a = 1, b = 2;
    map.SetAt("alpha", &a);
    // The key is a temporary at another address, so only a comparison of the characters can find
    // it later.
    map[CString("be") + "ta"] = &b;
    map.SetAt("alpha", &b);
    EXPECT_EQ(2, map.GetCount());
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup("alpha", found));
    EXPECT_EQ(&b, found);
    EXPECT_FALSE(map.Lookup("gamma", found));

    CMap<int, int, CString, LPCSTR> numbers;
    // Indexing with an unknown key adds an empty string for it, which is then formatted in place.
    for (int i = 0; i < 100; ++i)
        numbers[i].Format("%d", i);
    int visited = 0, sum = 0;
    // GetNextAssoc fills in the key and value and moves pos on, to null after the last entry. The
    // order isn't fixed, so only the number of visits and the sum 0 + ... + 99 = 4950 are checked.
    for (POSITION pos = numbers.GetStartPosition(); pos;) {
        int key;
        CString value;
        numbers.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, atoi(value));
        ++visited;
        sum += key;
    }
    EXPECT_EQ(100, visited);
    EXPECT_EQ(4950, sum);
    EXPECT_TRUE(numbers.RemoveKey(50));
    EXPECT_FALSE(numbers.RemoveKey(50));
    EXPECT_EQ(99, numbers.GetCount());
    numbers.RemoveAll();
    EXPECT_EQ(nullptr, numbers.GetStartPosition());
}

TEST(CTime, FormatsInLocalTimeWithTheLocaleForPercentC) {
    CTime t(2024, 3, 9, 14, 5, 7);
    EXPECT_EQ(2024, t.GetYear());
    EXPECT_EQ(3, t.GetMonth());
    EXPECT_EQ(9, t.GetDay());
    EXPECT_EQ(14, t.GetHour());
    EXPECT_EQ(7, t.GetDayOfWeek()); // a Saturday
    EXPECT_STREQ("2024-03-09 14:05:07 100%", t.Format("%Y-%m-%d %H:%M:%S 100%%"));

    SYSTEMTIME st = {};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    char date[64], time[64];
    // The expected text comes from Windows itself, so the test holds under any user locale.
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof(date));
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof(time));
    EXPECT_STREQ(CString("at ") + date + " " + time, t.Format("at %c"));
    EXPECT_STREQ(date, t.Format("%x"));
    EXPECT_EQ(CString(), t.Format(""));

    CTime later = t + CTimeSpan(1, 2, 3, 4);
    CTimeSpan span = later - t;
    // One day, two hours, three minutes and four seconds: 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_STREQ("1 days 02:03:04", span.Format("%D days %H:%M:%S"));

    FILETIME ft;
    // File times count steps of 100 nanoseconds from 1601. The first number is the start of 1970
    // and the second adds one day, so the result is 86400 seconds.
    ULONGLONG ticks = 116444736000000000ULL + 10000000ULL * 86400;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    EXPECT_EQ(86400, CTime(ft).GetTime());
}

TEST(CFile, WritesReadsAndReportsFailures) {
    CString path = TempPath("mfc_file_test.bin");
    {
        // The block ends the object's life and so closes the file before it is opened again for
        // reading.
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        file.Write("hello world", 11);
        EXPECT_EQ(11u, file.GetLength());
        file.SetLength(5);
        EXPECT_EQ(5u, file.GetLength());
    }
    {
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        // The zeros terminate the text, because Read stores only the five bytes of the file.
        char buf[16] = {};
        EXPECT_EQ(5u, file.Read(buf, sizeof(buf)));
        EXPECT_STREQ("hello", buf);
        EXPECT_EQ(0u, file.Read(buf, sizeof(buf)));
        // Two bytes before the end is position 3, where "lo" begins.
        file.Seek(-2, CFile::end);
        EXPECT_EQ(2u, file.Read(buf, 2));
        EXPECT_EQ(0, memcmp(buf, "lo", 2));
        EXPECT_STREQ("mfc_file_test.bin", file.GetFileName());
    }

    CFile missing;
    CFileException error;
    // With an exception object passed in, Open reports failure through it and returns false
    // instead of throwing. A missing directory gives badPath, not fileNotFound.
    EXPECT_FALSE(missing.Open(TempPath("no\\such\\dir\\x.bin"), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);
    bool thrown = false;
    try {
        CFile::Remove(TempPath("absent_file.bin"));
    } catch (CFileException* e) {
        thrown = e->m_cause == CFileException::fileNotFound;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    CFile::Remove(path);
}

TEST(CFileFind, WalksEveryMatchOnce) {
    CString dir = TempPath("mfc_find_test");
    CreateDirectoryA(dir, nullptr);
    const char* names[] = {"a.txt", "b.txt", "c.dat"};
    for (const char* name : names) {
        CFile f(dir + "\\" + name, CFile::modeCreate | CFile::modeWrite);
        f.Write("x", 1);
    }
    CFileFind find;
    int txt = 0;
    // FindFile only starts the search; the getters need a FindNextFile first. Its result tells
    // whether more matches follow, so the body still handles the last one when it returns false.
    for (BOOL more = find.FindFile(dir + "\\*.txt"); more;) {
        more = find.FindNextFile();
        ++txt;
        EXPECT_EQ(dir + "\\" + find.GetFileName(), find.GetFilePath());
        EXPECT_EQ(1u, find.GetLength());
        EXPECT_FALSE(find.IsDirectory());
    }
    EXPECT_EQ(2, txt);
    int dots = 0, all = 0;
    for (BOOL more = find.FindFile(dir + "\\*.*"); more;) {
        more = find.FindNextFile();
        ++all;
        dots += find.IsDots();
    }
    // The three files and the two entries "." and "..".
    EXPECT_EQ(5, all);
    EXPECT_EQ(2, dots);
    EXPECT_FALSE(find.FindFile(dir + "\\*.none"));
    // The files go first, since only an empty directory can be removed.
    for (const char* name : names)
        DeleteFileA(dir + "\\" + name);
    RemoveDirectoryA(dir);
}

namespace {

struct Shared {
    CCriticalSection section;
    CEvent started;
    // Starts unset and is reset only by hand, so a single SetEvent lets both threads through.
    CEvent release{FALSE, TRUE};
    int counter = 0;
};

// Reports that it runs, then waits so that both threads count at about the same time. The lock
// lives for one pass of the loop and is released at its end, which lets the other thread in
// between.
DWORD WINAPI Increment(LPVOID p) {
    Shared* shared = static_cast<Shared*>(p);
    shared->started.SetEvent();
    CSingleLock wait(&shared->release, TRUE);
    for (int i = 0; i < 10000; ++i) {
        CSingleLock lock(&shared->section, TRUE);
        ++shared->counter;
    }
    return 0;
}

} // namespace

TEST(CSingleLock, GuardsASectionAcrossWin32Threads) {
    Shared shared;
    HANDLE threads[2];
    for (HANDLE& h : threads)
        h = CreateThread(nullptr, 0, Increment, &shared, 0, nullptr);
    // Without a second argument nothing is locked yet; the wait happens in Lock, with a limit of
    // 5000 milliseconds.
    CSingleLock started(&shared.started);
    EXPECT_TRUE(started.Lock(5000));
    EXPECT_TRUE(started.IsLocked());
    CSingleLock notYet(&shared.release);
    // A timeout of 0 only tests the event, which must still be unset, so both threads are held
    // back.
    EXPECT_FALSE(notYet.Lock(0));
    shared.release.SetEvent();
    // The threads use the structure on this stack, so they have to finish before the function
    // returns.
    WaitForMultipleObjects(2, threads, TRUE, 10000);
    for (HANDLE h : threads)
        CloseHandle(h);
    // Two threads of 10000 steps each; increments lost without the lock would make the sum
    // smaller.
    EXPECT_EQ(20000, shared.counter);
}
