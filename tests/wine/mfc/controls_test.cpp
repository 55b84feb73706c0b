// The control classes on a dialog's real controls: what their members do, read back through the driver.
#include "layer_dialog.h"

#include <commctrl.h>

namespace mfc_test {
namespace {

TEST_F(LayerDialog, ControlMembersActOnTheBoundControls) {
    ASSERT_TRUE(Start());
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_USE_CONTROLS));
    EXPECT_EQ(Log(),
              L"selected:3;"  // the selection made by SetItemState, told by the list itself
              L"list:3:1:4:600:3:end:1;"
              L"combo:5:3:gamma:4:4;"
              L"slider:1:8:8;"
              L"ip:1:4:192.168.0.250;"
              L"check:1;");

    HWND list = gui::Item(dialog, IDC_LIST);
    EXPECT_EQ(gui::ListViewText(list, 3, 0), L"fourth");
    EXPECT_EQ(gui::ListViewText(list, 0, 1), L"0");
    EXPECT_EQ(gui::ListViewSelection(list), 3);
    EXPECT_EQ(gui::Style(dialog, IDC_LIST) & LVS_TYPEMASK, LVS_LIST);
    EXPECT_EQ(gui::ComboItems(dialog, IDC_COMBO),
              (std::vector<std::wstring>{L"zero", L"alpha", L"beta", L"gamma", L"delta"}));
    EXPECT_EQ(gui::SliderPosition(dialog, IDC_SLIDER), 8);
    DWORD address = 0;
    EXPECT_EQ(gui::IpAddress(gui::Item(dialog, IDC_IP_ADDRESS), &address), 4);
    EXPECT_EQ(address, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 0, 250)));
    EXPECT_EQ(gui::CheckState(dialog, IDC_CLOSE_ON_OK), BST_CHECKED);
}

}  // namespace
}  // namespace mfc_test
