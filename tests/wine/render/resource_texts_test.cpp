// The sender's string tables as the programs load them: the English one of vqxRender.exe and the Japanese
// one of vqxRes0411.dll, unit for unit; and the version resources of both.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "render_test_support.h"

namespace {

struct Text {
    UINT id;
    const wchar_t* english;
    const wchar_t* japanese;
};

const Text kTexts[] = {
    {100, L"WQ-ZN-UTIL_S", L"送信ユーティリティ"},
    {200, L"Running...", L"動作中"},
    {510, L"Start", L"開始"},
    {511, L"Stop", L"停止"},
    {520, L"Load", L"設定読込"},
    {521, L"Save", L"設定保存"},
    {1100, L"Capture Configuration", L"キャプチャ"},
    {1102, L"Frame/Sec", L"フレーム/秒"},
    {1110, L"Full Screen", L"フルスクリーン"},
    {1111, L"Application", L"アプリケーション"},
    {1112, L"Show Cursor", L"カーソル表示"},
    {1201, L"Icon", L"アイコン"},
    {1202, L"Detail", L"詳細"},
    {1203, L"List", L"リスト"},
    {1204, L"Update", L"更新"},
    {1205, L"Application", L"アプリ名"},
    {1206, L"Window Title", L"タイトル"},
    {1207, L"Filename", L"ファイル名"},
    {1208, L"Size", L"サイズ"},
    {1310, L"Trimming", L"トリミング"},
    {1311, L"Top", L"上"},
    {1312, L"Right", L"右"},
    {1313, L"Left", L"左"},
    {1314, L"Bottom", L"下"},
    {1400, L"Resolution", L"出力サイズ"},
    {2000, L"Bitrate", L"ビットレート"},
    {3000, L"Network", L"ネットワーク設定"},
    {3100, L"Single", L"1台"},
    {3101, L"Multi", L"N台"},
    {3300, L"Device Configuration", L"受信機設定"},
    {3301, L"Port", L"ポート"},
    {3310, L"Search", L"検索"},
    {3320, L"GroupID(SW2)", L"グループID(SW2)"},
    {310, L"Fail to Start automatically", L"自動起動に失敗しました。"},
    {311, L"Error", L"エラー"},
    {312, L"Invalid Window", L"無効なウインドウです。"},
    {313, L"Error", L"エラー"},
    {320, L"Please re-check configuration", L"設定を再確認してください。"},
    {321, L"Warning", L"警告"},
    {330, L"Please reboot this application.", L"予期せぬエラーが発生しました。アプリケーションを再起動してください。"},
    {331, L"Unexpected Error", L"例外エラー"},
    {350, L"Fail to Start.", L"処理を開始できませんでした。"},
    {351, L"Error", L"エラー"},
    {550, L"Save Configuration", L"設定を保存しました。"},
    {551, L"Information", L"お知らせ"},
    {1512, L"Application Window not found.", L"ウインドウが見つかりません。"},
    {1513, L"Error", L"エラー"},
    {3510, L"Invalid IP Address", L"無効なIPアドレスです。"},
    {3511, L"Error", L"エラー"},
    {3530, L"Invalid Port Number", L"無効なポート番号です。"},
    {3531, L"Error", L"エラー"},
};

// The string as stored: LoadStringW with no buffer gives a pointer to the resource's own units.
std::wstring StoredString(HMODULE module, UINT id) {
    const wchar_t* units = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&units), 0);
    return length > 0 && units ? std::wstring(units, static_cast<size_t>(length)) : std::wstring();
}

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
    HMODULE m_module;
};

void ExpectTable(HMODULE module, bool japanese) {
    for (const Text& t : kTexts) {
        const std::wstring expected = japanese ? t.japanese : t.english;
        const std::wstring loaded = StoredString(module, t.id);
        ASSERT_EQ(loaded.size(), expected.size()) << "string " << t.id;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(static_cast<unsigned>(loaded[i]), static_cast<unsigned>(expected[i]))
                << "string " << t.id << " unit " << i;
    }
}

std::wstring VersionText(const std::wstring& path, const wchar_t* block, const wchar_t* name) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return L"<no version>";
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, &data[0]))
        return L"<unreadable>";
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
    if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return L"<missing>";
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
        for (WORD id : {1, 2})
            if (!found)
                found = FindResourceW(file.Get(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(24));
        ASSERT_NE(found, nullptr);
        const char* text = static_cast<const char*>(LockResource(LoadResource(file.Get(), found)));
        const std::string manifest(text, SizeofResource(file.Get(), found));
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
        if (std::wstring(name) == L"vqxRender.exe") {
            EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
            EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
        }
    }
}

}  // namespace
