#pragma once
// CString: a UTF-16 text with value semantics.
#include <windows.h>
#include <tchar.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const wchar_t* text);  // NOLINT: converts like the platform's own string class
    CString(const wchar_t* text, int length);
    CString(wchar_t character, int repeat = 1);
    // Converts from the system ANSI code page.
    explicit CString(const char* ansiText);

    CString& operator=(const wchar_t* text);
    CString& operator+=(const CString& text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(wchar_t character);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }  // NOLINT
    wchar_t GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    wchar_t operator[](int index) const { return GetAt(index); }

    // Ordinal comparison of UTF-16 units: negative, 0 or positive.
    int Compare(const wchar_t* text) const;
    // Comparison ignoring letter case by the system's rules.
    int CompareNoCase(const wchar_t* text) const;

    // printf-style formatting with the platform's wide rules (%s takes a wide text); a CString argument
    // goes in as its text.
    template <class... Arguments>
    void Format(const wchar_t* format, const Arguments&... arguments) {
        FormatTexts(format, FormatArgument(arguments)...);
    }
    void FormatV(const wchar_t* format, va_list arguments);

    // Loads string resource id from the module (from the application's resources without one);
    // FALSE leaves the text empty.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE module, UINT id);

    // A writable buffer of at least minLength units (plus the terminator); ReleaseBuffer(-1) takes the
    // length up to the first zero.
    wchar_t* GetBuffer(int minLength);
    wchar_t* GetBuffer() { return GetBuffer(0); }
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    static const wchar_t* FormatArgument(const CString& text) { return text.GetString(); }
    template <class T>
    static const T& FormatArgument(const T& value) {
        return value;
    }
    void FormatTexts(const wchar_t* format, ...);

    std::wstring m_text;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const wchar_t* right);
CString operator+(const wchar_t* left, const CString& right);
bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, const wchar_t* right);
bool operator==(const wchar_t* left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, const wchar_t* right);
bool operator!=(const wchar_t* left, const CString& right);
bool operator<(const CString& left, const CString& right);
