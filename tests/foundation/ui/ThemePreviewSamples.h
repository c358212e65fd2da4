#pragma once

// What the three sample items of a theme tile show, top to bottom.
struct ThemePreviewSample {
    const char* text;
    int level;
    const char* note;  // null: no note
    bool checked;
};

inline constexpr ThemePreviewSample themePreviewSamples[] = {
    {"Lorem ipsum", 0, nullptr, false},
    {"Dolar sit amet", 1, "Lorem ipsum is a well known placeholder text", false},
    {"Consectetuer adipiscing elit.", 2, nullptr, true},
};
