// Files touched by a text editor or another tool: what the reader reads as
// whole, and what it reads past and reports as damage, element by element: a
// damaged value reads as missing.
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CXmlElement.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"

#include <string>

namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

// A document as the program writes it, before and after the part a case changes.
std::string File(const std::string& prolog, const std::string& values, const std::string& epilog = "") {
    return kHeader + prolog + "<Settings>\r\n<obj_id>7</obj_id>\r\n" + values +
           "<after>\r\n<n>2</n>\r\n</after>\r\n</Settings>\r\n" + epilog;
}

struct SRead {
    CXmlReader::EState state;
    bool damage;     // the file holds damage somewhere
    std::string t;   // the text of t in the root
    bool tFails;     // loading t reports a failure
    bool afterWhole; // the object after t and its value read whole
};

SRead Read(const std::string& path) {
    CXmlReaderPersistStorage reader("Settings", path.c_str());
    SRead r{reader.GetState(), reader.HasDamage(), "", false, false};
    reader.EnterObject("Settings");
    ULONG before = reader.GetLoadFailureCount();
    char text[64] = "";
    reader.Load("t", text, sizeof text);
    r.t = text;
    r.tFails = reader.GetLoadFailureCount() != before;
    before = reader.GetLoadFailureCount();
    LONG n = 0;
    reader.EnterObject("after");
    reader.Load("n", n);
    reader.LeaveObject();
    r.afterWhole = n == 2 && reader.GetLoadFailureCount() == before;
    return r;
}

class XmlElementTest : public ::testing::Test {
protected:
    std::string Path() const { return mFolder.Path("touched.xml"); }
    TestTempFolder mFolder;
};

} // namespace

TEST_F(XmlElementTest, MarkupOfOtherToolsIsReadPastAndWhatCannotBeReadIsDamageOfItsElementOnly) {
    const struct {
        const char* what;
        std::string file;
        bool damage;
        const char* t;
        bool tFails;
        bool afterWhole;
    } cases[] = {
        // Read as whole: the same values as without the change.
        {"as written", File("", "<t>x</t>\r\n"), false, "x", false, true},
        {"a comment before the root", File("<!-- a note -->\r\n", "<t>x</t>\r\n"), false, "x", false, true},
        {"a comment among the values", File("", "<!-- a note -->\r\n<t>x</t>\r\n"), false, "x", false, true},
        {"a comment inside a value", File("", "<t>a<!-- <t>no</t> -->b</t>\r\n"), false, "ab", false, true},
        {"a comment after the root", File("", "<t>x</t>\r\n", "<!-- end -->\r\n"), false, "x", false, true},
        {"processing instructions", File("<?tool a?>\r\n", "<?tool b?><t>x</t>\r\n"), false, "x", false,
         true},
        {"a document type",
         File("<!DOCTYPE Settings [<!ELEMENT Settings ANY> <!-- ] > -->]>\r\n", "<t>x</t>\r\n"), false, "x",
         false, true},
        {"attributes", File("", "<t n=\"1\" m='a > b'>x</t>\r\n"), false, "x", false, true},
        {"an attribute on an object",
         std::string(kHeader) +
             "<Settings>\r\n<t>x</t>\r\n<after id=\"9\">\r\n<n>2</n>\r\n</after>\r\n</Settings>\r\n",
         false, "x", false, true},
        {"white space inside tags", File("", "<t\r\n>x</t >\r\n<e\t/>\r\n"), false, "x", false, true},
        {"CDATA", File("", "<t><![CDATA[a<b>&amp;]]></t>\r\n"), false, "a<b>&amp;", false, true},
        {"character references", File("", "<t>&#65;&#x42;&lt;</t>\r\n"), false, "AB<", false, true},
        {"a bare ampersand of older files", File("", "<t>Tom & Jerry &nbsp;</t>\r\n"), false,
         "Tom & Jerry &nbsp;", false, true},
        // Damage: told, and only the damaged element fails.
        {"a zero byte in a value", File("", std::string("<t>a\0b</t>\r\n", 12)), true, "", true, true},
        {"an entity a document type may declare",
         File("<!DOCTYPE Settings [<!ENTITY lol \"lol\">]>\r\n", "<t>&lol;</t>\r\n"), true, "", true, true},
        {"an end tag that closes nothing", File("", "<t>x</u></t>\r\n"), true, "", true, true},
        {"a value that does not end", File("", "<t>12\r\n"), true, "", true, true},
        {"a value whose end tag is another's", File("", "<t>12</after>\r\n"), true, "", true, true},
        {"an unreadable attribute", File("", "<t n=1>x</t>\r\n"), true, "", true, true},
        {"a bare bracket", File("", "<t>a < b</t>\r\n"), true, "", true, true},
        {"a comment that does not end", File("", "<t>x</t>\r\n<!-- a note\r\n"), true, "x", false, false},
        {"text beside values", File("", "<t>x</t>\r\nnote\r\n"), true, "x", false, true},
        {"text after the root", File("", "<t>x</t>\r\n", "note\r\n"), true, "x", false, true},
        {"a second root", File("", "<t>x</t>\r\n", "<Settings><t>y</t></Settings>\r\n"), true, "x", false,
         true},
        {"cut inside the root", std::string(kHeader) + "<Settings>\r\n<t>x</t>\r\n<after>\r\n<n>2", true, "x",
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path(), c.file);
        SRead r = Read(Path());
        EXPECT_EQ(CXmlReader::kValid, r.state);
        EXPECT_EQ(c.damage, r.damage);
        EXPECT_EQ(c.t, r.t);
        EXPECT_EQ(c.tFails, r.tFails);
        EXPECT_EQ(c.afterWhole, r.afterWhole);
    }
}

// The root itself cut short or damaged fails as soon as a load enters it.
TEST_F(XmlElementTest, AnUnfinishedRootFailsTheFirstLoadThatEntersIt) {
    WriteBytes(Path(), std::string(kHeader) + "<Settings>\r\n<t>x</t>\r\n");
    CXmlReaderPersistStorage reader("Settings", Path().c_str());
    EXPECT_TRUE(reader.HasDamage());
    EXPECT_FALSE(reader.HasLoadFailed());
    reader.EnterObject("Settings");
    EXPECT_TRUE(reader.HasLoadFailed());
}

// Character references name Unicode characters: those of the ANSI code page
// read as its bytes; others keep their text and are damage.
TEST_F(XmlElementTest, CharacterReferencesReadAsTheCodePagesCharacters) {
    bool damaged = false;
    EXPECT_STREQ("A;B", CXmlElement::Decode("&#65;;&#x0042;", 14, false, damaged));
    EXPECT_FALSE(damaged);
    const struct {
        const char* text;
        bool damaged;
    } cases[] = {{"&#0;", true},      {"&#xD800;", true}, {"&#x110000;", true}, {"&#99999999999;", true},
                 {"&#x1F600;", true}, {"&#;", false},     {"&#x;", false},      {"&#12", false},
                 {"&name", false},    {"&a b;", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        damaged = false;
        int len = static_cast<int>(strlen(c.text));
        EXPECT_STREQ(c.text, CXmlElement::Decode(c.text, len, false, damaged));
        EXPECT_EQ(c.damaged, damaged);
    }
}
