// SPDX-License-Identifier: MIT
#include "messages/messages.h"

#include <optional>

#include "messages/message_catalogue.h"

#ifdef MAGCIRCUIT_GETTEXT
#include <libintl.h>
#endif

namespace magcircuit {
namespace {

// Chosen once at start-up, before any text is asked for.
struct MessageSource {
  bool gettext = false;
  std::optional<MessageCatalogue> builtIn;
};

MessageSource& source() {
  static MessageSource chosen;
  return chosen;
}

}  // namespace

void useGettextCatalogues(const std::string& localeDir) {
#ifdef MAGCIRCUIT_GETTEXT
  ::bindtextdomain(kMessageDomain, localeDir.c_str());
  source().gettext = true;
#else
  (void)localeDir;
#endif
}

void useBuiltInCatalogue(std::string_view language) {
  source().builtIn = builtInCatalogue(language);
}

std::string tr(const char* english) {
#ifdef MAGCIRCUIT_GETTEXT
  if (source().gettext) return ::dgettext(kMessageDomain, english);
#endif
  if (source().builtIn) {
    if (std::optional<std::string_view> text = source().builtIn->find(english)) {
      return std::string(*text);
    }
  }
  return english;
}

std::string fill(std::string text, std::string_view arg) {
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

std::string fillTwo(std::string text, std::string_view first, std::string_view second) {
  const std::size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  // The second place is found before the first is filled, so a "%s" in
  // the first value stays as it is.
  return text.substr(0, at) + std::string(first) + fill(text.substr(at + 2), second);
}

}  // namespace magcircuit
