#pragma once

#include <QString>

namespace tallowick::ui {

// Resource paths of the bundled Noto Sans CJK SC subset (regular and bold).
inline constexpr const char* APP_FONT_REGULAR = ":/assets/fonts/NotoSansCJKsc-Regular-subset.otf";
inline constexpr const char* APP_FONT_BOLD = ":/assets/fonts/NotoSansCJKsc-Bold-subset.otf";
// The few characters the CJK face has no glyph for (the fractions ⅓ and ⅔) come from a small
// cut of DejaVu Sans, registered as the app font's substitute.
inline constexpr const char* FALLBACK_FONT_REGULAR = ":/assets/fonts/DejaVuSans-fallback.ttf";
inline constexpr const char* FALLBACK_FONT_BOLD = ":/assets/fonts/DejaVuSans-Bold-fallback.ttf";

// Registers the bundled font, makes it the application font and tells the style its family.
// Returns the family name, or an empty text when the font could not be loaded (the platform's
// default font is kept then).
QString install_app_font();

} // namespace tallowick::ui
