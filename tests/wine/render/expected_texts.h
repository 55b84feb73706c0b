/*
 * Pairs each string-table id with the English and the Japanese text the sender must show for it.
 * The tests load each id from a program file and compare it with one column, and ExpectedText
 * gives one text by id. Ids are unique but not in numeric order, which does not matter because
 * lookup scans the whole array. Equal English texts under different ids, such as "Error" or
 * "Application", are kept apart by id.
 */
#pragma once
// The sender's texts as its user must see them: the English and the Japanese string tables.
#include <windows.h>

#include <string>

namespace render_test {

// One string-table entry, with the id the string is loaded by and its text in each language.
struct Text {
    // The id passed to LoadStringW when a test loads the string from a module.
    UINT id;
    // Points to a wide string literal, so it lives for the whole run and needs no freeing.
    const wchar_t* english;
    const wchar_t* japanese;
};

// Declared inline, so every file that includes this header shares one array.
inline const Text kTexts[] = {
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

// The text of string `id` in one language; empty when the id is not a string of the tables.
inline std::wstring ExpectedText(UINT id, bool japanese) {
    // Linear scan; with unique ids at most one entry matches, so the first match is the answer.
    for (const Text& t : kTexts)
        if (t.id == id)
            return japanese ? t.japanese : t.english;
    // No entry in the table has empty text, so an empty result can only mean the id is absent.
    return std::wstring();
}

}  // namespace render_test
