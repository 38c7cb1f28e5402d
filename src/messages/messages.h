// SPDX-License-Identifier: MIT
#pragma once
// Texts the program writes outside its screen (the command line's answers,
// refusals before the screen): written in English in the code and shown in
// the user's language. On Unix the translations come from gettext's
// catalogues; the builds without gettext carry the same catalogues compiled
// in and pick one from the system's language.
#include <string>
#include <string_view>

namespace magcircuit {

// The catalogues' domain: magcircuit.mo in <dir>/<language>/LC_MESSAGES.
inline constexpr const char* kMessageDomain = "magcircuit";

// Takes the translations from the gettext catalogues under `localeDir`,
// for the language of the locale's LC_MESSAGES (Unix builds).
void useGettextCatalogues(const std::string& localeDir);

// Takes the translations from the compiled-in catalogue of `language`
// ("ru", "ru_RU.UTF-8", ...); English for a language without one.
void useBuiltInCatalogue(std::string_view language);

// The text in the chosen language (UTF-8 for the built-in catalogues, the
// locale's character set through gettext); the English text itself when
// there is no translation.
std::string tr(const char* english);

// `text` with its first "%s" replaced by `arg`.
std::string fill(std::string text, std::string_view arg);
// `text` with its first "%s" replaced by `first` and its second by `second`.
std::string fillTwo(std::string text, std::string_view first, std::string_view second);

}  // namespace magcircuit
