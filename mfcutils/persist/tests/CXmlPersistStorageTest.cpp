/*
 * Checks that values and objects survive the way through an XML file, and that damaged, foreign or
 * locked files are handled as told. CXmlPersistStorage collects elements between EnterObject and
 * LeaveObject and puts the file on disk when the root is left; CXmlReaderPersistStorage parses the
 * file on construction, reports its state, and finds values by tag within the current object. Most
 * tests save through SaveWith or write raw bytes with WriteBytes, then load with a new reader.
 * Zero and empty values get no element, so a load has to cope with a missing one. The remaining
 * tests go straight to CXmlDocument and CXmlElement.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UGuidUtils.h"
#include "mfcutils/persist/CXmlElement.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"
#include "mfcutils/persist/tests/SampleObjects.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "mfcutils/persist/UPersistUtils.h"

namespace {

// Compared byte for byte with what the writer puts out, including the space before ?> and the
// CRLF.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

const GUID kNullGuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const GUID kSampleGuid = {0x65E8773D, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

// The file of one object "Settings" holding the given lines between its
// object id 0 (not written) and its end.
std::string SettingsFile(const std::string& lines) {
    return std::string(kHeader) + "<Settings>\r\n" + lines + "</Settings>\r\n";
}

// Gives each test its own folder with one file, test.xml, so that FileCount() can show a leftover
// temporary file.
class XmlStorageTest : public ::testing::Test {
protected:
    std::string Path() const { return mFolder.Path("test.xml"); }

    // Saves under the root "Settings" whatever save writes.
    bool SaveWith(const std::function<void(CPersistStorage&)>& save) {
        // The result is asked for after the root is left, as leaving it is what writes the file. A
        // save that cannot replace the old file gives false.
        CXmlPersistStorage storage("Settings", Path().c_str());
        storage.EnterObject("Settings");
        save(storage);
        storage.LeaveObject();
        return storage.IsWritten();
    }

    TestTempFolder mFolder;
};

TEST_F(XmlStorageTest, WritesTheSettingsExampleByteForByteAndReadsItBack) {
    SampleItemClass registered;
    // Set before any object of the test exists, so that the ids are known: 7 for the settings, 8
    // for their list, 9 for the item.
    CPersistObject::sObjectId = 7;
    CSampleSettings settings;
    settings.mName = "Holiday clip";
    settings.mRate = 29.97;
    settings.mFiles.Add(new CSampleItem);
    {
        CXmlPersistStorage storage("Settings", Path().c_str());
        settings.Save("Settings", storage);
        EXPECT_TRUE(storage.IsWritten());
    }
    // mMuted has no line, because false is not written. The list writes its count first, then for
    // each item a type number and the item itself, numbered from 0.
    const char* lines[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
                           "<Settings>",
                           "<obj_id>7</obj_id>",
                           "<obj_ver>2500</obj_ver>",
                           "<name>Holiday clip</name>",
                           "<rate>29.970000</rate>",
                           "<files>",
                           "<obj_id>8</obj_id>",
                           "<obj_ver>2500</obj_ver>",
                           "<count>1</count>",
                           "<type_0>1835230324</type_0>",
                           "<item_0>",
                           "<obj_id>9</obj_id>",
                           "<obj_ver>2500</obj_ver>",
                           "</item_0>",
                           "</files>",
                           "</Settings>"};
    std::string expected;
    // The last line ends in CRLF as well.
    for (const char* line : lines)
        expected += std::string(line) + "\r\n";
    EXPECT_EQ(expected, ReadBytes(Path()));

    CSampleSettings loaded;
    // Starts as true, so that the load has to set it back.
    loaded.mMuted = true;
    CXmlReaderPersistStorage reader("Settings", Path().c_str());
    ASSERT_TRUE(reader.IsValid());
    loaded.Load("Settings", reader);
    EXPECT_EQ(7u, loaded.GetObjectId());
    EXPECT_STREQ("Holiday clip", loaded.mName);
    EXPECT_DOUBLE_EQ(29.97, loaded.mRate);
    EXPECT_FALSE(loaded.mMuted); // no element: false again
    ASSERT_EQ(1, loaded.mFiles.GetItemCount());
    EXPECT_EQ(CSampleItem::kType, loaded.mFiles.GetAt(0)->GetObjectType());
    EXPECT_EQ(9u, loaded.mFiles.GetAt(0)->GetObjectId());
}

// Each value kind: the line it is written as (empty: no element) and the
// check of what a load of it gives back.
TEST_F(XmlStorageTest, EveryValueKindIsWrittenAsItsTextAndReadsBack) {
    const BYTE block[] = {0x00, 0xAB, 0x10};
    // save writes one value under a key and check loads it from a new reader. A null line means
    // the file text is not compared, as for the huge double with its hundreds of digits.
    const struct {
        const char* what;
        std::function<void(CPersistStorage&)> save;
        const char* line;
        std::function<void(CPersistStorage&)> check;
    } cases[] = {
        {"long", [](CPersistStorage& s) { s.Save("v", LONG(-5)); }, "<v>-5</v>",
         [](CPersistStorage& s) {
             LONG v = 0;
             s.Load("v", v);
             EXPECT_EQ(-5, v);
         }},
        {"long pointer", [](CPersistStorage& s) { s.Save("v", LONG(123456)); }, "<v>123456</v>",
         [](CPersistStorage& s) {
             LONG v = 0;
             // Goes through the overload that takes a pointer instead of a reference.
             s.Load("v", &v);
             EXPECT_EQ(123456, v);
         }},
        {"all bits set", [](CPersistStorage& s) { s.Save("v", ULONG(0xFFFFFFFF)); }, "<v>-1</v>",
         [](CPersistStorage& s) {
             ULONG v = 0;
             // Unsigned values are written as signed text, 0xFFFFFFFF as -1, and the load gives
             // back the same 32 bits.
             s.Load("v", v);
             EXPECT_EQ(0xFFFFFFFFu, v);
         }},
        {"high bit", [](CPersistStorage& s) { s.Save("v", ULONG(0x80000000)); }, "<v>-2147483648</v>",
         [](CPersistStorage& s) {
             ULONG v = 0;
             s.Load("v", v);
             EXPECT_EQ(0x80000000u, v);
         }},
        {"short", [](CPersistStorage& s) { s.Save("v", short(-2)); }, "<v>-2</v>",
         [](CPersistStorage& s) {
             short v = 0;
             s.Load("v", v);
             EXPECT_EQ(-2, v);
         }},
        {"unsigned short", [](CPersistStorage& s) { s.Save("v", static_cast<unsigned short>(65535)); },
         "<v>65535</v>",
         [](CPersistStorage& s) {
             unsigned short v = 0;
             s.Load("v", v);
             EXPECT_EQ(65535, v);
         }},
        {"char", [](CPersistStorage& s) { s.Save("v", static_cast<char>(-3)); }, "<v>-3</v>",
         [](CPersistStorage& s) {
             char v = 0;
             s.Load("v", v);
             EXPECT_EQ(-3, v);
         }},
        {"unsigned char", [](CPersistStorage& s) { s.Save("v", static_cast<unsigned char>(200)); },
         "<v>200</v>",
         [](CPersistStorage& s) {
             unsigned char v = 0;
             s.Load("v", v);
             EXPECT_EQ(200, v);
         }},
        {"true", [](CPersistStorage& s) { s.Save("v", true); }, "<v>1</v>",
         [](CPersistStorage& s) {
             bool v = false;
             s.Load("v", v);
             EXPECT_TRUE(v);
         }},
        {"double", [](CPersistStorage& s) { s.Save("v", 29.97); }, "<v>29.970000</v>",
         [](CPersistStorage& s) {
             double v = 0;
             s.Load("v", v);
             EXPECT_DOUBLE_EQ(29.97, v);
         }},
        {"negative double", [](CPersistStorage& s) { s.Save("v", -1.5); }, "<v>-1.500000</v>",
         [](CPersistStorage& s) {
             double v = 0;
             s.Load("v", v);
             EXPECT_DOUBLE_EQ(-1.5, v);
         }},
        {"float", [](CPersistStorage& s) { s.Save("v", 0.25f); }, "<v>0.250000</v>",
         [](CPersistStorage& s) {
             float v = 0;
             s.Load("v", v);
             EXPECT_FLOAT_EQ(0.25f, v);
         }},
        {"tiny double", [](CPersistStorage& s) { s.Save("v", 1e-9); }, "<v>0.000000</v>",
         [](CPersistStorage& s) {
             double v = 1;
             // Six decimals leave nothing of 1e-9. The element is still written, since the value
             // itself is not zero. Starting at 1 shows that the load stored the 0.
             s.Load("v", v);
             EXPECT_EQ(0.0, v);
         }},
        {"huge double, written but refused on reading", [](CPersistStorage& s) { s.Save("v", 1e300); },
         nullptr,
         [](CPersistStorage& s) {
             double v = 1;
             s.Load("v", v);
             // The text is a proper number but far beyond the 1e9 that a load accepts, so the
             // value becomes 0 and the reader notes a failure.
             EXPECT_EQ(0.0, v);
             EXPECT_TRUE(s.HasLoadFailed());
         }},
        {"text with escapes", [](CPersistStorage& s) { s.Save("v", "a&b<c>d"); }, "<v>a&amp;b&lt;c&gt;d</v>",
         [](CPersistStorage& s) {
             char v[32] = "";
             s.Load("v", v, sizeof v);
             EXPECT_STREQ("a&b<c>d", v);
         }},
        {"byte block",
         [&](CPersistStorage& s) {
             // Each byte becomes two hex digits, the leading zero byte included.
             CHandle h;
             h.Append(block, 3);
             s.Save("v", h);
         },
         "<v>00AB10</v>",
         [&](CPersistStorage& s) {
             CHandle h;
             s.Load("v", h);
             ASSERT_EQ(3u, h.GetSize());
             EXPECT_EQ(0, std::memcmp(block, h.GetBuffer(), 3));
         }},
        {"bytes", [&](CPersistStorage& s) { s.Save("v", block + 1, 2); }, "<v>AB10</v>",
         [&](CPersistStorage& s) {
             BYTE v[3] = {1, 2, 3};
             s.Load("v", v, 3); // at most what the text holds
             EXPECT_EQ(0xAB, v[0]);
             // The text holds two bytes for a buffer of three, so the third keeps its 3.
             EXPECT_EQ(0x10, v[1]);
             EXPECT_EQ(3, v[2]);
         }},
        {"guid", [](CPersistStorage& s) { s.Save("v", kSampleGuid); },
         "<v>65E8773D-8F56-11D0-A3B9-00A0C9223196</v>",
         [](CPersistStorage& s) {
             GUID v = kNullGuid;
             s.Load("v", v);
             EXPECT_TRUE(IsEqualGUID(kSampleGuid, v));
         }},
        {"key with spaces", [](CPersistStorage& s) { s.Save("two words  ", LONG(2)); },
         "<two_words>2</two_words>",
         [](CPersistStorage& s) {
             // The key becomes the tag two_words: trailing spaces go, the inner one turns into an
             // underscore. The load has to change the key in the same way to find it.
             LONG v = 0;
             s.Load("two words  ", v);
             EXPECT_EQ(2, v);
         }},
        {"zero", [](CPersistStorage& s) { s.Save("v", LONG(0)); }, "",
         [](CPersistStorage& s) {
             // A number without an element loads as 0 and does not keep the caller's 4. This is
             // what makes it possible to leave zeros out of the file.
             LONG v = 4;
             s.Load("v", v);
             EXPECT_EQ(0, v);
         }},
        {"false", [](CPersistStorage& s) { s.Save("v", false); }, "",
         [](CPersistStorage& s) {
             bool v = true;
             s.Load("v", v);
             EXPECT_FALSE(v);
         }},
        {"zero double", [](CPersistStorage& s) { s.Save("v", 0.0); }, "",
         [](CPersistStorage& s) {
             double v = 4;
             s.Load("v", v);
             EXPECT_EQ(0.0, v);
         }},
        {"minus zero", [](CPersistStorage& s) { s.Save("v", -0.0); }, "", [](CPersistStorage&) {}},
        {"not a number", [](CPersistStorage& s) { s.Save("v", std::numeric_limits<double>::quiet_NaN()); },
         "", [](CPersistStorage&) {}},
        {"empty text", [](CPersistStorage& s) { s.Save("v", ""); }, "",
         [](CPersistStorage& s) {
             // Text differs from numbers: with no element the buffer stays as it was, so a
             // caller's default survives.
             char v[8] = "kept";
             s.Load("v", v, sizeof v);
             EXPECT_STREQ("kept", v);
         }},
        {"empty block", [](CPersistStorage& s) { s.Save("v", CHandle()); }, "",
         [](CPersistStorage& s) {
             CHandle h;
             // Filled beforehand, since a missing block has to empty the handle and not just leave
             // it.
             h.Append("x", 1);
             s.Load("v", h);
             EXPECT_EQ(0u, h.GetSize());
         }},
        {"null guid", [](CPersistStorage& s) { s.Save("v", kNullGuid); }, "",
         [](CPersistStorage& s) {
             GUID v = kSampleGuid;
             s.Load("v", v);
             EXPECT_TRUE(IsEqualGUID(kNullGuid, v));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes over the file of the one before. If the save fails, the test stops
        // here, as the old content would be compared otherwise.
        ASSERT_TRUE(SaveWith(c.save));
        if (c.line) {
            std::string lines = *c.line ? std::string(c.line) + "\r\n" : "";
            // A root without children is written as one empty tag, not as a pair.
            std::string expected = *c.line ? SettingsFile(lines) : std::string(kHeader) + "<Settings />\r\n";
            EXPECT_EQ(expected, ReadBytes(Path()));
        }
        CXmlReaderPersistStorage reader("Settings", Path().c_str());
        ASSERT_TRUE(reader.IsValid());
        reader.EnterObject("Settings");
        c.check(reader);
    }
}

TEST_F(XmlStorageTest, TextLoadsCutLongTextsAndSizeBuffersWithTheTextLength) {
    ASSERT_TRUE(SaveWith([](CPersistStorage& s) { s.Save("t", "abcdefghij"); }));
    CXmlReaderPersistStorage reader("Settings", Path().c_str());
    reader.EnterObject("Settings");
    char shortText[5] = "----";
    // Five bytes take four characters and the closing zero.
    reader.Load("t", shortText, sizeof shortText);
    EXPECT_STREQ("abcd", shortText);
    ULONG length = 0;
    reader.LoadStringLength("t", length);
    // The length counts the closing zero, 10 + 1, so it can serve as a buffer size; a missing text
    // gives 0, not 1.
    EXPECT_EQ(11u, length);
    reader.LoadStringLength("missing", length);
    EXPECT_EQ(0u, length);
    CString text = "default";
    // The CString load keeps the default when there is no element, like the load into a buffer.
    UPersistUtils::Load(reader, "missing", text);
    EXPECT_STREQ("default", text);
    UPersistUtils::Load(reader, "t", text);
    EXPECT_STREQ("abcdefghij", text);
}

TEST_F(XmlStorageTest, NestedObjectsFindTheirOwnValuesAndMissingObjectsReadEmpty) {
    // The key v is used on two levels with different values, so a lookup in the wrong object
    // shows.
    ASSERT_TRUE(SaveWith([](CPersistStorage& s) {
        s.Save("v", LONG(1));
        s.EnterObject("inner");
        s.Save("v", LONG(2));
        s.EnterObject("empty");
        s.LeaveObject();
        s.LeaveObject();
        s.Save("w", LONG(3));
    }));
    EXPECT_EQ(SettingsFile("<v>1</v>\r\n<inner>\r\n<v>2</v>\r\n<empty />\r\n</inner>\r\n<w>3</w>\r\n"),
              ReadBytes(Path()));
    CXmlReaderPersistStorage reader("Settings", Path().c_str());
    LONG v = 0;
    reader.EnterObject("Settings");
    // An object that is not in the file can still be entered and needs its LeaveObject like any
    // other. The v inside gives 0; a lookup that fell back to the parent would give 1.
    reader.EnterObject("absent");
    reader.Load("v", v);
    EXPECT_EQ(0, v);
    reader.LeaveObject();
    reader.EnterObject("inner");
    reader.Load("v", v);
    EXPECT_EQ(2, v);
    reader.LeaveObject();
    // w comes after inner in the file and is found only if leaving inner made the root current
    // again.
    reader.Load("w", v);
    EXPECT_EQ(3, v);
    reader.LeaveObject();
    reader.Load("v", v); // outside the root nothing is current
    EXPECT_EQ(0, v);
}

TEST_F(XmlStorageTest, ValuesWrittenTwiceUnderOneKeyReadBackInOrder) {
    // An output writes its encoder name and then its encoder control under
    // one key; a single value may be read any number of times.
    ASSERT_TRUE(SaveWith([](CPersistStorage& s) {
        s.Save("encoder", "H.264 Encoder");
        s.Save("encoder", LONG(32));
        s.Save("once", LONG(7));
        s.EnterObject("inner");
        s.Save("encoder", LONG(5));
        s.LeaveObject();
    }));
    EXPECT_EQ(SettingsFile("<encoder>H.264 Encoder</encoder>\r\n<encoder>32</encoder>\r\n<once>7</once>\r\n"
                           "<inner>\r\n<encoder>5</encoder>\r\n</inner>\r\n"),
              ReadBytes(Path()));
    // A second reader begins at the first element again; the position among equal keys belongs to
    // the reader, not to the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        CXmlReaderPersistStorage reader("Settings", Path().c_str());
        reader.EnterObject("Settings");
        CString name;
        LONG control = 0, once = 0, again = 0, inner = 0, third = 0;
        UPersistUtils::Load(reader, "encoder", name);
        // Entered between the two reads of the outer key: inner has its own count, and the outer
        // one must go on at the second element afterwards.
        reader.EnterObject("inner"); // a nested object counts its own keys
        reader.Load("encoder", inner);
        reader.LeaveObject();
        reader.Load("encoder", control);
        reader.Load("encoder", third);
        reader.Load("once", once);
        // With a single element under the key, the second read gives the same value as the first.
        reader.Load("once", again);
        reader.LeaveObject();
        EXPECT_STREQ("H.264 Encoder", name);
        EXPECT_EQ(32, control);
        EXPECT_EQ(32, third) << "reads past the last give the last";
        EXPECT_EQ(5, inner);
        EXPECT_EQ(7, once);
        EXPECT_EQ(7, again);
    }
}

TEST_F(XmlStorageTest, AnEmptyRootTagWritesAnEmptyFileAndValuesOutsideTheRootAreDropped) {
    {
        CXmlPersistStorage storage("", Path().c_str());
        // No object is entered yet, so the value has no place in the tree.
        storage.Save("lost", LONG(1));
        storage.EnterObject("");
        storage.Save("v", LONG(1));
        storage.LeaveObject();
        // One call more than there were objects entered.
        storage.LeaveObject();
    }
    EXPECT_EQ("", ReadBytes(Path()));
    CXmlReaderPersistStorage reader("", Path().c_str());
    EXPECT_FALSE(reader.IsValid());
}

TEST_F(XmlStorageTest, AWriterDestroyedBeforeItsRootClosesLeavesTheOldFile) {
    WriteBytes(Path(), "old");
    {
        CXmlPersistStorage storage("Settings", Path().c_str());
        storage.EnterObject("Settings");
        storage.Save("v", LONG(1));
        // The original still has its root open. Leaving an object on the copy must neither write a
        // file nor touch the one at the shared path.
        CXmlPersistStorage copy(storage); // a copy has the path but no tree
        copy.LeaveObject();
        EXPECT_FALSE(copy.IsWritten());
    }
    // Going out of scope with the root open drops the collected values; a half-finished save does
    // not replace a good file.
    EXPECT_EQ("old", ReadBytes(Path()));
}

TEST_F(XmlStorageTest, TheWriterCreatesMissingFolders) {
    // Two levels are missing, a and a\b, and both have to be made before the file.
    std::string path = mFolder.Path("a\\b\\test.xml");
    CXmlPersistStorage storage("Settings", path.c_str());
    storage.EnterObject("Settings");
    storage.LeaveObject();
    EXPECT_TRUE(storage.IsWritten());
    EXPECT_EQ(std::string(kHeader) + "<Settings />\r\n", ReadBytes(path));
}

// Hand-written and older files: what the reader makes of them.
TEST_F(XmlStorageTest, TheReaderToleratesFilesNotWrittenByTheWriter) {
    // The declaration has to be the very first bytes: a byte-order mark, an empty line or a single
    // space in front gives kNotXml. After that the reader is lenient. A file cut short is still
    // valid and keeps the values that were complete, so "kept" is read while "lost", whose end tag
    // is missing, is not.
    const struct {
        const char* what;
        std::string file;
        const char* key;
        const char* expected; // the text read under key inside the root; null: the file is invalid
    } cases[] = {
        {"bare ampersand and bracket", SettingsFile("<t>Tom & Jerry > 2</t>\r\n"), "t", "Tom & Jerry > 2"},
        {"the five entities, once", SettingsFile("<t>&amp;lt; &lt;&gt;&quot;&apos; &nbsp;</t>\r\n"), "t",
         "&lt; <>\"' &nbsp;"},
        {"another root tag", std::string(kHeader) + "<Other>\r\n<t>x</t>\r\n</Other>\r\n", "t", "x"},
        {"first of two", SettingsFile("<t>first</t>\r\n<t>second</t>\r\n"), "t", "first"},
        {"line feeds and indents", "<?xml version=\"1.0\"?>\n<Settings>\n  <t>x</t>\n</Settings>\n", "t",
         "x"},
        {"empty element", SettingsFile("<e/>\r\n<t>after</t>\r\n"), "t", "after"},
        {"empty element with space", SettingsFile("<e />\r\n<t>after</t>\r\n"), "t", "after"},
        {"slash in a text", SettingsFile("<t>a/b/</t>\r\n"), "t", "a/b/"},
        {"cut short", std::string(kHeader) + "<Settings>\r\n<t>kept</t>\r\n<u>lo", "t", "kept"},
        {"cut inside a value", std::string(kHeader) + "<Settings>\r\n<t>lost", "t", ""},
        {"unmatched closing tag", SettingsFile("<t>kept</t>\r\n<u>x</w>\r\n<v>y</v>\r\n"), "t", "kept"},
        {"byte-order mark", "\xEF\xBB\xBF" + SettingsFile("<t>x</t>\r\n"), "t", nullptr},
        {"blank first line", "\r\n" + SettingsFile("<t>x</t>\r\n"), "t", nullptr},
        {"leading space", " " + SettingsFile("<t>x</t>\r\n"), "t", nullptr},
        {"no root", std::string(kHeader), "t", nullptr},
        {"not xml", "obj id=7\r\n", "t", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path(), c.file);
        CXmlReaderPersistStorage reader("Settings", Path().c_str());
        EXPECT_EQ(c.expected != nullptr, reader.IsValid());
        EXPECT_EQ(c.expected ? CXmlReader::kValid : CXmlReader::kNotXml, reader.GetState());
        // Done for invalid files too: entering and loading on such a reader gives the empty text.
        reader.EnterObject("Settings");
        char text[64] = "";
        reader.Load(c.key, text, sizeof text);
        EXPECT_STREQ(c.expected ? c.expected : "", text);
    }
}

TEST_F(XmlStorageTest, EmptyElementsParseAsEmptyChildrenOfTheirTag) {
    for (const char* body : {"<e/>", "<e />"}) {
        CXmlDocument document;
        // The element f after the empty one shows that parsing goes on beside it and not inside
        // it.
        std::string text = "<?xml version=\"1.0\" ?><r>" + std::string(body) + "<f>1</f></r>";
        ASSERT_NE(nullptr, document.Parse(text.c_str()));
        EXPECT_STREQ("r", document.GetName());
        // Stops the test on a wrong count, since the lines below reach for the children by index.
        ASSERT_EQ(2, document.GetChildCount()) << body;
        EXPECT_STREQ("e", document.GetChild(0)->GetName());
        EXPECT_EQ(0, document.GetChild(0)->GetChildCount());
        EXPECT_STREQ("", document.GetChild(0)->GetText());
        // With false FindChild only looks and does not create a missing child.
        EXPECT_STREQ("1", document.FindChild("f", false)->GetText());
    }
}

TEST_F(XmlStorageTest, DeeplyNestedFilesAreRefusedWithoutExhaustingTheStack) {
    const struct {
        int depth;
        // The root counts as a level, so kMaxDepth nested tags just pass and one more is refused.
        // The depth of 200000 is there for the stack: the parser has to give up at the limit, not
        // go down all the way.
        bool parses;
    } cases[] = {{CXmlElement::kMaxDepth, true}, {CXmlElement::kMaxDepth + 1, false}, {200000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string text = "<?xml version=\"1.0\" ?>";
        // The tags are not closed, which the parser accepts; only the depth decides here.
        for (int i = 0; i < c.depth; ++i)
            text += "<a>";
        CXmlDocument document;
        EXPECT_EQ(c.parses, document.Parse(text.c_str()) != nullptr);
        if (!c.parses)
            continue;
        const CXmlElement* e = &document;
        int levels = 0;
        // Walks down the single children. The document itself is the first tag, so a depth of 3
        // gives two steps, hence depth - 1.
        while (e->GetChildCount() == 1) {
            e = e->GetChild(0);
            ++levels;
        }
        EXPECT_EQ(c.depth - 1, levels);
    }
    // Bare "<" open no element: they are damage in the root's text.
    WriteBytes(Path(), SettingsFile(std::string(CXmlElement::kMaxDepth, '<')));
    // Together with the root these brackets would pass the depth limit if each one opened an
    // element.
    CXmlReaderPersistStorage bare("", Path().c_str());
    EXPECT_EQ(CXmlReader::kValid, bare.GetState());
    EXPECT_TRUE(bare.HasDamage());
}

// Integer texts of hand-edited or hostile files: within 32 bits, signed or
// unsigned, they keep their low 32 bits; beyond, they are refused.
TEST_F(XmlStorageTest, IntegerTextsBeyond32BitsAreRefused) {
    // The accepted range runs from -2147483648 to 4294967295, the signed and the unsigned range
    // joined; one step beyond on either side is refused. Leading spaces, a plus sign and leading
    // zeros are allowed, and reading stops at the first character that is no digit, so " +12abc"
    // gives 12. Without any digit the text is refused.
    const struct {
        const char* text;
        ULONG value;
        bool refused;
    } cases[] = {{"4294967295", 0xFFFFFFFF, false},
                 {"-2147483648", 0x80000000, false},
                 {"-1", 0xFFFFFFFF, false},
                 {" +12abc", 12, false},
                 {"000000000000000000000042", 42, false},
                 {"4294967296", 0, true},
                 {"-2147483649", 0, true},
                 {"-99999999999999999999999", 0, true},
                 {"99999999999999999999999", 0, true},
                 {"abc", 0, true},
                 {"&three;", 0, true},
                 {"-", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(Path(), SettingsFile(std::string("<n>") + c.text + "</n>\r\n"));
        CXmlReaderPersistStorage reader("Settings", Path().c_str());
        reader.EnterObject("Settings");
        // Starts at 99, so that the 0 of a refused text must come from the load.
        ULONG value = 99;
        reader.Load("n", value);
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(c.refused, reader.HasLoadFailed());
    }
}

// Real texts that are not finite or beyond any time, rate or ratio the
// program stores are refused as damage, in both widths.
TEST_F(XmlStorageTest, RealTextsThatAreNotFiniteOrHugeAreRefused) {
    // The limit is 1e9 in both directions and still counts as valid itself; 1000000001 is already
    // refused. Infinity and NaN are refused in whatever form they are spelled.
    const struct {
        const char* text;
        double value;
        bool refused;
    } cases[] = {{"29.970000", 29.97, false},
                 {"-1.5", -1.5, false},
                 {"1000000000", 1e9, false},
                 {"-1000000000", -1e9, false},
                 {"1e999", 0, true},
                 {"-1e999", 0, true},
                 {"inf", 0, true},
                 {"-infinity", 0, true},
                 {"nan", 0, true},
                 {"NAN(123)", 0, true},
                 {"1e300", 0, true},
                 {"1000000001", 0, true},
                 {"-1e10", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes under d and f, so one file serves both widths.
        WriteBytes(Path(), SettingsFile(std::string("<d>") + c.text + "</d>\r\n<f>" + c.text + "</f>\r\n"));
        CXmlReaderPersistStorage reader("Settings", Path().c_str());
        reader.EnterObject("Settings");
        double d = 99;
        reader.Load("d", d);
        EXPECT_DOUBLE_EQ(c.value, d);
        EXPECT_EQ(c.refused, reader.HasLoadFailed());
        // A failure stays noted in the reader, so the float needs a new one; otherwise the refused
        // double would answer for it.
        CXmlReaderPersistStorage again("Settings", Path().c_str());
        again.EnterObject("Settings");
        float f = 99;
        again.Load("f", f);
        EXPECT_FLOAT_EQ(static_cast<float>(c.value), f);
        // The limit has to be applied before the value is narrowed: as a float 1000000001 rounds
        // to 1e9, which would pass.
        EXPECT_EQ(c.refused, again.HasLoadFailed());
    }
}

// Elements with many children are looked up through an index: the first
// child of a tag is still the one found, and children added later are found.
TEST_F(XmlStorageTest, ManyChildrenAreFoundAsTheFirstOfTheirTag) {
    CXmlElement element;
    element.SetName("list");
    // Children 5 and 30 share the tag t, and each child's text is its position, so the text tells
    // which one was found. The temporary string behind c_str() lives until the call ends.
    for (int i = 0; i < 40; ++i)
        element.AddChild(i == 5 || i == 30 ? "t" : ("c" + std::to_string(i)).c_str(),
                         std::to_string(i).c_str());
    EXPECT_STREQ("5", element.FindChild("t", false)->GetText());
    EXPECT_STREQ("39", element.FindChild("c39", false)->GetText());
    EXPECT_EQ(nullptr, element.FindChild("new key", false));
    // With true a missing child is made, with the space in its name turned into an underscore.
    // Looking up "new key" again has to give that same element and not a second one.
    CXmlElement* made = element.FindChild("new key", true);
    EXPECT_STREQ("new_key", made->GetName());
    EXPECT_EQ(made, element.FindChild("new key", false));
    // Added after lookups have already taken place, so the index has to take in new children. A
    // third t must not displace the first.
    element.AddChild("t", "later");
    element.AddChild("late", "41");
    EXPECT_STREQ("5", element.FindChild("t", false)->GetText());
    EXPECT_STREQ("41", element.FindChild("late", false)->GetText());
}

TEST_F(XmlStorageTest, ALargeListSavesAndLoadsInLinearTime) {
    SampleItemClass registered;
    const int count = 100000;
    CSampleSettings settings;
    for (int i = 0; i < count; ++i) {
        CSampleItem* item = new CSampleItem;
        // From 1 upward, because a size of 0 would not be written. The last item thus has the size
        // count.
        item->mSize = i + 1;
        settings.mFiles.Add(item);
    }
    // Building the list is not timed, only the save and the load. The unsigned difference below
    // stays right even if the tick count wraps in between.
    DWORD start = GetTickCount();
    {
        CXmlPersistStorage storage("Settings", Path().c_str());
        settings.Save("Settings", storage);
        ASSERT_TRUE(storage.IsWritten());
    }
    CSampleSettings loaded;
    CXmlReaderPersistStorage reader("Settings", Path().c_str());
    loaded.Load("Settings", reader);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_FALSE(reader.HasLoadFailed());
    // Must hold before the last item is fetched by its index.
    ASSERT_EQ(count, loaded.mFiles.GetItemCount());
    EXPECT_EQ(count, static_cast<CSampleItem*>(loaded.mFiles.GetAt(count - 1))->mSize);
    // A search of the list's children per item and a copy of the file text
    // per 128 bytes written made this quadratic.
    EXPECT_LT(elapsed, 10000u);
}

TEST_F(XmlStorageTest, MissingEmptyUnreadableAndForeignFilesAreToldApart) {
    // Nothing has been written yet, so the path names no file.
    EXPECT_EQ(CXmlReader::kNoFile, CXmlReaderPersistStorage("", Path().c_str()).GetState());
    EXPECT_EQ(CXmlReader::kNoFile,
              CXmlReaderPersistStorage("", mFolder.Path("no folder\\x.xml").c_str()).GetState());
    // A file of zero bytes is treated like a missing one, unlike a file with foreign content.
    WriteBytes(Path(), "");
    EXPECT_EQ(CXmlReader::kNoFile, CXmlReaderPersistStorage("", Path().c_str()).GetState());
    WriteBytes(Path(), "binary\x01\x02");
    EXPECT_EQ(CXmlReader::kNotXml, CXmlReaderPersistStorage("", Path().c_str()).GetState());
    // The path of a folder exists but cannot be opened as a file, which is kUnreadable and not
    // kNoFile.
    EXPECT_EQ(CXmlReader::kUnreadable, CXmlReaderPersistStorage("", mFolder.Path().c_str()).GetState());

    // A file held open without sharing exists but cannot be read.
    WriteBytes(Path(), SettingsFile("<t>x</t>\r\n"));
    // A share mode of 0 turns away every other open while this handle lives, so it has to be
    // closed before the next check.
    HANDLE holder =
        CreateFileA(Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_EQ(CXmlReader::kUnreadable, CXmlReaderPersistStorage("", Path().c_str()).GetState());
    CloseHandle(holder);

    // A read-only file is read.
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_READONLY);
    CXmlReaderPersistStorage reader("", Path().c_str());
    EXPECT_TRUE(reader.IsValid());
    // Windows does not delete a read-only file, so the attribute comes off before the temporary
    // folder is removed.
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Writes 100 texts of 4000 characters, 400000 in all before the tags, under the keys "t 0" to "t
// 99".
std::string LargeSave(CPersistStorage& s) {
    std::string text(4000, 'x');
    for (int i = 0; i < 100; ++i) {
        char key[16];
        wsprintfA(key, "t %d", i);
        s.Save(key, text.c_str());
    }
    return text;
}

TEST_F(XmlStorageTest, ASaveThatRunsOutOfRoomLeavesTheOldFileWhole) {
    ASSERT_TRUE(SaveWith([](CPersistStorage& s) { s.Save("t", "old"); }));
    std::string old = ReadBytes(Path());
    LimitFileSize(100000); // the new file needs about 400 KB
    bool written = SaveWith([](CPersistStorage& s) { LargeSave(s); });
    // Lifted before the first check, so that neither a failing check nor the later save runs under
    // the limit.
    RestoreFileSize();
    EXPECT_FALSE(written);
    EXPECT_EQ(old, ReadBytes(Path()));
    EXPECT_EQ(1, mFolder.FileCount()); // no temporary file left behind

    // The same save passes without the limit, which shows that the lack of room made the first one
    // fail.
    EXPECT_TRUE(SaveWith([](CPersistStorage& s) { LargeSave(s); }));
    EXPECT_GT(ReadBytes(Path()).size(), 400000u);
    EXPECT_EQ(1, mFolder.FileCount());
}

TEST_F(XmlStorageTest, ASaveOverAFileInUseFailsAndLeavesIt) {
    ASSERT_TRUE(SaveWith([](CPersistStorage& s) { s.Save("t", "old"); }));
    std::string old = ReadBytes(Path());
    // Opened for reading but without sharing, which is enough to keep the file from being
    // replaced.
    HANDLE holder = CreateFileA(Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_FALSE(SaveWith([](CPersistStorage& s) { s.Save("t", "new"); }));
    // Closed before the comparison, as ReadBytes could not open the file otherwise.
    CloseHandle(holder);
    EXPECT_EQ(old, ReadBytes(Path()));
    // The failed save has also cleared away its own temporary file.
    EXPECT_EQ(1, mFolder.FileCount());
}

// Renaming over a read-only file would succeed: the save refuses it and the
// file stays as it was, still read-only.
TEST_F(XmlStorageTest, ASaveOverAReadOnlyFileFailsAndLeavesItReadOnly) {
    ASSERT_TRUE(SaveWith([](CPersistStorage& s) { s.Save("t", "old"); }));
    std::string old = ReadBytes(Path());
    ASSERT_TRUE(SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(SaveWith([](CPersistStorage& s) { s.Save("t", "new"); }));
    EXPECT_EQ(old, ReadBytes(Path()));
    // The content alone would not show an attribute that was taken off and not put back.
    EXPECT_NE(0u, GetFileAttributesA(Path().c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(1, mFolder.FileCount());
    CXmlReaderPersistStorage reader("Settings", Path().c_str());
    EXPECT_TRUE(reader.IsValid()) << "a read-only file is still read";
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
