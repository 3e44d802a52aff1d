#pragma once
// Fonts chosen for Japanese text, whatever the locale the program was
// started in. The program's texts are Japanese. Under a Japanese locale the
// system's font configuration already gives the windows a Japanese font
// (and the Japanese forms of the kanji); under any other locale it gives
// them a Latin font and takes the kana and kanji from whichever font has
// them, so that one caption mixes two fonts, kanji may take the forms of
// another language, and one more font file is read. Setting the font
// configuration's own language (FC_LANG) makes it choose as under a
// Japanese locale, for the windows' font and for every font the program
// asks for, while the locale itself (numbers, dates, messages) stays as it
// is. A language the user set for the font configuration stays.
namespace sorvi::platform::qt {

// Called first thing in main, while the process has one thread and before
// anything reads the font configuration.
void UseJapaneseFontLanguage();

} // namespace sorvi::platform::qt
