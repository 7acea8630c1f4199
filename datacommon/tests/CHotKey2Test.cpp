/*
 * Checks the hot key's defaults, change codes and storage, and the same for the application
 * control with its single flag. Both follow the pattern of the other data classes: a setter
 * returns true and sends its code only on a real change, and stored or cloned objects must carry
 * the same values.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CAppControl.h"
#include "datacommon/CHotKey2.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>

TEST(CHotKey2, DefaultsToCtrlAltEscapeAndAnnouncesEachField) {
    CHotKey2 key;
    EXPECT_TRUE(key.GetCtl());
    EXPECT_TRUE(key.GetAlt());
    EXPECT_FALSE(key.GetShift());
    // 27 is VK_ESCAPE, the virtual-key code of the Escape key.
    EXPECT_EQ(27, key.GetKeyCode());
    CodeRecorder recorder(key);
    // Ctrl is already on, so this call adds no code; the four changes after it give the four codes
    // expected at the end.
    EXPECT_FALSE(key.SetCtl(true));
    EXPECT_TRUE(key.SetCtl(false));
    EXPECT_TRUE(key.SetAlt(false));
    EXPECT_TRUE(key.SetShift(true));
    EXPECT_TRUE(key.SetKeyCode('P'));
    EXPECT_FALSE(key.SetKeyCode('P'));
    EXPECT_EQ(std::vector<LONG>({'htk3', 'htk4', 'htk5', 'htk6'}), recorder.codes);
}

TEST(CHotKey2, StoresItsFieldsInOrderAndLoadsThemBack) {
    CHotKey2 key;
    // Ctrl, Shift and the key code all move away from their defaults, so a loaded object that
    // merely kept its defaults would fail. VK_F12 is 0x7B, which the log shows as 123.
    key.SetCtl(false);
    key.SetShift(true);
    key.SetKeyCode(VK_F12);
    KeyedTestStorage storage;
    key.Save("root", storage);
    EXPECT_EQ(std::vector<std::string>({"enter root", "ulong obj id=" + std::to_string(key.GetObjectId()),
                                        "ulong obj ver=2500", "bool ctl=0", "bool alt=1", "bool shift=1",
                                        "uchar key=123", "leave"}),
              storage.log);
    TestTempFolder folder;
    for (int how = 0; how < 2; ++how) {
        CHotKey2 loaded;
        if (how == 0)
            StreamRoundTrip(key, loaded);
        else
            XmlRoundTrip(key, loaded, folder);
        EXPECT_FALSE(loaded.GetCtl()) << how;
        EXPECT_TRUE(loaded.GetAlt()) << how;
        EXPECT_TRUE(loaded.GetShift()) << how;
        EXPECT_EQ(VK_F12, loaded.GetKeyCode()) << how;
    }
    std::unique_ptr<CPersistObject> clone(key.Clone());
    EXPECT_EQ(VK_F12, static_cast<CHotKey2*>(clone.get())->GetKeyCode());
}

TEST(CAppControl, IsStoredAsHotkWithItsFlag) {
    CAppControl control;
    // The control's type is 'hotk', although the hot key class sends codes that begin with 'htk';
    // the two must not be confused when objects are told apart by type.
    EXPECT_EQ('hotk', control.GetObjectType());
    EXPECT_TRUE(control.IsInstanceOf('hotk'));
    EXPECT_FALSE(control.IsInstanceOf('htk2'));
    EXPECT_FALSE(control.GetMinimize());
    CodeRecorder recorder(control);
    EXPECT_TRUE(control.SetMinimize(true));
    EXPECT_FALSE(control.SetMinimize(true));
    EXPECT_EQ(std::vector<LONG>({'hotl'}), recorder.codes);
    KeyedTestStorage storage;
    control.Save("root", storage);
    EXPECT_EQ("1", storage.values["root/minimize"]);
    CAppControl loaded;
    StreamRoundTrip(control, loaded);
    EXPECT_TRUE(loaded.GetMinimize());
    // Clone returns a base pointer that the caller owns. The type is checked before the cast
    // relies on it.
    std::unique_ptr<CPersistObject> clone(control.Clone());
    EXPECT_EQ('hotk', clone->GetObjectType());
    EXPECT_TRUE(static_cast<CAppControl*>(clone.get())->GetMinimize());
}
