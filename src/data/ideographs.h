#pragma once
// Which code points are ideographs, selectors and components: one rule for
// the program and the database builder alike (the builder has no Qt, so this
// header has none either).

// The CJK unified ideographs (BMP, extension A, planes 2 and 3) and the
// compatibility ideographs.
constexpr bool IsIdeograph(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
           || (c >= 0x20000 && c <= 0x3FFFF);
}

// What an ideographic description names as a part: ideographs, radical
// forms (supplement and Kangxi), CJK strokes and 〇; not its operators.
constexpr bool IsComponent(char32_t c)
{
    return IsIdeograph(c) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31E5) || c == 0x3007;
}

// A CJK stroke (U+31C0–31E5): a part of a character, never one by itself.
constexpr bool IsStroke(char32_t c) { return c >= 0x31C0 && c <= 0x31E5; }
