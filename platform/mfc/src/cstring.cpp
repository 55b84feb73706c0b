/*
 * Keeps a text in a std::wstring behind the string class's interface. Every entry point treats a
 * null pointer as an empty text, and lengths are counted in UTF-16 units. GetBuffer and
 * GetBufferSetLength let platform functions write straight into the storage, and ReleaseBuffer
 * must follow to trim the length to what was written. Narrow input is converted from the ANSI code
 * page, and formatting measures the result before writing it.
 */
#include "mfc/cstring.h"

#include <cwchar>
#include <stdio.h>

#include "mfc/app.h"

CString::CString(const wchar_t* text) : m_text(text ? text : L"") {}

CString::CString(const wchar_t* text, int length) {
    if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(wchar_t character, int repeat) {
    if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), character);
}

CString::CString(const char* ansiText) {
    if (!ansiText || !*ansiText) return;
    // This call only measures, and its count includes the terminating zero; a count of 1 or less
    // means an empty text or a failed conversion.
    int units = MultiByteToWideChar(CP_ACP, 0, ansiText, -1, nullptr, 0);
    if (units <= 1) return;
    m_text.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, ansiText, -1, m_text.data(), units);
    // The conversion wrote the zero into the last slot, so the length drops by one: "abc" needs 4
    // units and keeps 3.
    m_text.resize(static_cast<size_t>(units - 1));
}

CString& CString::operator=(const wchar_t* text) {
    m_text = text ? text : L"";
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const wchar_t* text) {
    if (text) m_text += text;
    return *this;
}

CString& CString::operator+=(wchar_t character) {
    m_text += character;
    return *this;
}

int CString::Compare(const wchar_t* text) const { return m_text.compare(text ? text : L""); }

int CString::CompareNoCase(const wchar_t* text) const {
    int result = CompareStringOrdinal(m_text.c_str(), -1, text ? text : L"", -1, TRUE);
    // CompareStringOrdinal returns 1, 2 or 3 for less, equal and greater, so subtracting
    // CSTR_EQUAL gives -1, 0 or 1.
    return result - CSTR_EQUAL;
}

void CString::FormatTexts(const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::FormatV(const wchar_t* format, va_list arguments) {
    // The msvcrt functions keep the platform's wide rules (%s is a wide text, %S a narrow one).
    va_list counting;
    // Measuring consumes an argument list, so it works on a copy and the original stays available
    // for the write.
    va_copy(counting, arguments);
    int length = _vscwprintf(format, counting);
    va_end(counting);
    if (length < 0) {
        m_text.clear();
        return;
    }
    // One extra unit holds the terminating zero that _vsnwprintf writes; it is cut off afterward.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    _vsnwprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    m_text.swap(text);
}

BOOL CString::LoadString(UINT id) { return LoadString(AfxGetResourceHandle(), id); }

BOOL CString::LoadString(HINSTANCE module, UINT id) {
    // With no buffer the call gives a read-only pointer to the resource text and its length.
    const wchar_t* resource = nullptr;
    int length = ::LoadStringW(module, id, reinterpret_cast<wchar_t*>(&resource), 0);
    if (length <= 0 || !resource) {
        m_text.clear();
        return FALSE;
    }
    m_text.assign(resource, static_cast<size_t>(length));
    return TRUE;
}

wchar_t* CString::GetBuffer(int minLength) {
    // GetBuffer only grows the storage; a smaller minLength keeps the current text and length.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

wchar_t* CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means the text ends at the first zero, or at the buffer's end if no zero
    // was written.
    if (newLength < 0) newLength = static_cast<int>(wcsnlen(m_text.c_str(), m_text.size()));
    // A length beyond the buffer is cut to the buffer's size, so ReleaseBuffer never grows the
    // text.
    if (newLength > GetLength()) newLength = GetLength();
    m_text.resize(static_cast<size_t>(newLength));
}

CString operator+(const CString& left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, const wchar_t* right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const wchar_t* left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, const wchar_t* right) { return left.Compare(right) == 0; }
bool operator==(const wchar_t* left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return !(left == right); }
bool operator!=(const CString& left, const wchar_t* right) { return !(left == right); }
bool operator!=(const wchar_t* left, const CString& right) { return !(left == right); }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
