// The sender's string tables as the programs load them: the English one of vqxRender.exe and the Japanese
// one of vqxRes0411.dll, unit for unit; and the version resources of both.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "render_test_support.h"

namespace {

// The string as stored: LoadStringW with no buffer gives a pointer to the resource's own units.
std::wstring StoredString(HMODULE module, UINT id) {
    const wchar_t* units = nullptr;
    // The returned length counts UTF-16 units. The stored string has no terminator, so the length
    // bounds the copy.
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&units), 0);
    // An absent id, or a length of 0, gives an empty string, which then fails the size check.
    return length > 0 && units ? std::wstring(units, static_cast<size_t>(length)) : std::wstring();
}

// Loads the file as data only, so no DllMain runs and no imports are resolved, even for the
// executable.
class DataFile {
public:
    explicit DataFile(const std::wstring& path)
        : m_module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataFile() {
        if (m_module)
            FreeLibrary(m_module);
    }
    HMODULE Get() const { return m_module; }

private:
    // Null when the load failed; each test asserts this before using it.
    HMODULE m_module;
};

void ExpectTable(HMODULE module, bool japanese) {
    for (const render_test::Text& t : render_test::kTexts) {
        const std::wstring expected = japanese ? t.japanese : t.english;
        const std::wstring loaded = StoredString(module, t.id);
        // ASSERT keeps the unit loop from indexing past the loaded string, and it leaves
        // ExpectTable at the first id whose length differs.
        ASSERT_EQ(loaded.size(), expected.size()) << "string " << t.id;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(static_cast<unsigned>(loaded[i]), static_cast<unsigned>(expected[i]))
                << "string " << t.id << " unit " << i;
    }
}

// Returns a bracketed marker instead of an empty string, so a failing comparison shows which step
// failed.
std::wstring VersionText(const std::wstring& path, const wchar_t* block, const wchar_t* name) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return L"<no version>";
    // Serves as a byte buffer of exactly the size that GetFileVersionInfoSizeW reported.
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, &data[0]))
        return L"<unreadable>";
    wchar_t* text = nullptr;
    UINT length = 0;
    // For example, block "040904b0" and name "FileVersion" give
    // \StringFileInfo\040904b0\FileVersion.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
    if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return L"<missing>";
    // The text points into data, so it is copied into the returned string before data is freed.
    return text;
}

TEST(ResourceTextsTest, JapaneseLibraryHoldsEveryTextUnitForUnit) {
    DataFile library(render_test::BinPath(L"vqxRes0411.dll"));
    ASSERT_NE(library.Get(), nullptr);
    ExpectTable(library.Get(), true);
}

TEST(ResourceTextsTest, ProgramHoldsEveryEnglishText) {
    DataFile program(render_test::BinPath(L"vqxRender.exe"));
    ASSERT_NE(program.Get(), nullptr);
    ExpectTable(program.Get(), false);
}

TEST(ResourceTextsTest, VersionResourcesNameBothFiles) {
    const std::wstring library = render_test::BinPath(L"vqxRes0411.dll");
    EXPECT_EQ(VersionText(library, L"041104b0", L"FileDescription"), L"vqxRender言語リソースファイル");
    EXPECT_EQ(VersionText(library, L"041104b0", L"ProductName"), L"vqxRes04 ダイナミック リンク ライブラリ");
    EXPECT_EQ(VersionText(library, L"041104b0", L"Comments"), L"vqxRender Language Resource JPN(0x0411)");
    EXPECT_EQ(VersionText(library, L"041104b0", L"OriginalFilename"), L"vqxRes04.dll");
    // Checks the FileVersion string value, not the numeric fixed version block.
    EXPECT_EQ(VersionText(library, L"041104b0", L"FileVersion"), L"1, 1, 2, 0");
    const std::wstring program = render_test::BinPath(L"vqxRender.exe");
    EXPECT_EQ(VersionText(program, L"040904b0", L"FileDescription"), L"WQ-ZN-UTIL-V1_S");
    EXPECT_EQ(VersionText(program, L"040904b0", L"ProductName"), L"WQ-ZN-UTIL-V1");
    EXPECT_EQ(VersionText(program, L"040904b0", L"InternalName"), L"vqxRender.exe");
    EXPECT_EQ(VersionText(program, L"040904b0", L"FileVersion"), L"1, 4, 8, 0");
}

TEST(ResourceTextsTest, BothFilesCarryAnAsInvokerManifest) {
    for (const wchar_t* name : {L"vqxRender.exe", L"vqxRes0411.dll"}) {
        DataFile file(render_test::BinPath(name));
        ASSERT_NE(file.Get(), nullptr);
        HRSRC found = nullptr;
        // Looks under id 1 and then id 2 of resource type 24, the manifest type, and keeps the
        // first found.
        for (WORD id : {1, 2})
            if (!found)
                found = FindResourceW(file.Get(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(24));
        ASSERT_NE(found, nullptr);
        // The manifest resource has no terminator, so SizeofResource bounds the copy.
        const char* text = static_cast<const char*>(LockResource(LoadResource(file.Get(), found)));
        const std::string manifest(text, SizeofResource(file.Get(), found));
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
        // Only the program is required to name the common controls assembly at version 6.
        if (std::wstring(name) == L"vqxRender.exe") {
            EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
            EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
        }
    }
}

}  // namespace
