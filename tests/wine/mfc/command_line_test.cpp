// The command-line parser: the file name is the first argument that is not a switch.
#include "layer_dialog.h"

namespace mfc_test {
namespace {

// One case: the arguments the dialog starts with and the text its file-name box must then show.
struct CommandLineCase {
    const char* label;
    const wchar_t* arguments;
    const wchar_t* fileName;
};

// Covers no argument, switches beginning with / or -, an ignored second path, and a quoted path
// whose blanks stay in the name.
const CommandLineCase kCommandLineCases[] = {
    {"no argument", L"", L""},
    {"one path", L"C:\\settings\\station.ini", L"C:\\settings\\station.ini"},
    {"switch before the path", L"/quiet -x C:\\station.ini", L"C:\\station.ini"},
    {"two paths", L"first.ini second.ini", L"first.ini"},
    {"quoted path with blanks", L"\"C:\\my settings\\station one.ini\" next.ini", L"C:\\my settings\\station one.ini"},
    {"switch only", L"/automatic", L""},
};

class CommandLine : public LayerDialog, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, FileNameIsTheFirstArgumentThatIsNoSwitch) {
    // Start opens the dialog with these arguments, and the file-name item then shows what the
    // parser took.
    ASSERT_TRUE(Start(GetParam().arguments));
    EXPECT_EQ(gui::ItemText(dialog, IDC_FILE_NAME), GetParam().fileName);
}

// CaseName keeps only the label's letters and digits, so "one path" becomes "onepath".
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kCommandLineCases), CaseName<CommandLineCase>);

}  // namespace
}  // namespace mfc_test
